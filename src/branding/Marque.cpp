/*
 * Looks up a language code in the page table, with a default for codes it lacks.
 */
#include "branding/Marque.h"

#include <algorithm>

namespace zeltra
{

std::string url_produit(std::string_view langue)
{
    // substr() accepts short input: "" and "e" stay as they are and match no entry.
    std::string prefixe(langue.substr(0, 2));
    std::transform(prefixe.begin(), prefixe.end(), prefixe.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const auto page = std::find_if(PRODUCT_URLS.begin(), PRODUCT_URLS.end(),
                                   [&prefixe](const PageProduit& p) { return prefixe == p.langue; });
    return page != PRODUCT_URLS.end() ? page->url : PRODUCT_URL_DEFAUT;
}

} // namespace zeltra
