/*
 * Checks which product page url_produit gives for a language code, with French as the fallback,
 * and that VERSION equals the project's own.
 */
#include "branding/Marque.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zeltra
{
namespace
{

TEST(Marque, LaPageProduitSuitLesDeuxPremieresLettresDeLaLangue)
{
    const std::string fr = "https://www.zeltra-tech.com/memo/";
    const std::string en = "https://www.zeltra-tech.com/memo/en/";
    const std::string es = "https://www.zeltra-tech.com/memo/es/";
    // Only the first two letters count, whatever their case: "esp" gives es, while " en" starts
    // with a space and falls back to French.
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"fr", fr},  {"en", en}, {"es", es}, {"ES", es}, {"en_GB", en}, {"en-US", en}, {"Fr_CA", fr},
        {"esp", es}, {"", fr},   {"de", fr}, {"e", fr},  {"it_IT", fr}, {"zz", fr},    {" en", fr},
    };
    for (const auto& [langue, page] : cas)
        EXPECT_EQ(url_produit(langue), page) << '"' << langue << '"';
    EXPECT_EQ(url_produit(), fr);
    EXPECT_EQ(url_produit(), PRODUCT_URL_DEFAUT);
}

TEST(Marque, LaVersionEstCelleDuProjet)
{
    EXPECT_STREQ(VERSION, ZM_VERSION_PROJET);
}

} // namespace
} // namespace zeltra
