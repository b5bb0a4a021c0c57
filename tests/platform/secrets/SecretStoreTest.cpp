#include "platform/secrets/SecretStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

using zeltra::SecretStore;

struct Masque {
    std::optional<std::string> cle;
    std::string attendu;
};

TEST(SecretStore, MasquerNeMontreQueLesBordsDesClesLonguesEtCompteLesCaracteres)
{
    const Masque cas[] = {
        {std::nullopt, "(aucune)"},
        {"", "(aucune)"},
        {"a", "••••••"},
        {"abcde", "••••••"},
        {"abcdefgh", "••••••"},
        {"abcdefg89", "abc…89 (9 caractères)"},
        {"sk-proj-0123456789xy", "sk-…xy (20 caractères)"},
        // Counted in characters: 16 bytes but 8 letters, hidden whole.
        {"éèàçùâêî", "••••••"},
        // Cut on character boundaries, never inside one.
        {"éèàçùâêîô", "éèà…îô (9 caractères)"},
        {"🔑ab-cdef-g🔒", "🔑ab…g🔒 (11 caractères)"},
        // Shown as it is: blanks are the caller's to trim.
        {" cle-avec-blancs ", " cl…s  (17 caractères)"},
    };
    for (const auto& [cle, attendu] : cas)
        EXPECT_EQ(SecretStore::masquer(cle), attendu) << (cle ? "« " + *cle + " »" : "absente");
}

TEST(SecretStore, MasquerEcritLaLongueurCommeOnLeLuiDemande)
{
    const auto en_anglais = [](std::size_t n) { return "(" + std::to_string(n) + " characters)"; };
    EXPECT_EQ(SecretStore::masquer("éèàçùâêîô", en_anglais), "éèà…îô (9 characters)");
    EXPECT_EQ(SecretStore::masquer("abcde", en_anglais), "••••••");
    EXPECT_EQ(SecretStore::masquer(std::nullopt, en_anglais), "(aucune)");
}

} // namespace
