/*
 * Trims secrets on their way into a store, leaves the storing and erasing to the derived class,
 * and builds the masked text shown in place of a key.
 */
#include "platform/secrets/SecretStore.h"

#include "core/texte/TexteUtf8.h"

namespace zeltra
{

std::string_view SecretStore::nettoyer(std::string_view texte)
{
    constexpr std::string_view BLANCS = " \t\r\n\v\f";
    const auto debut = texte.find_first_not_of(BLANCS);
    if (debut == std::string_view::npos)
        return {};
    // Some non-blank exists, so the last search cannot fail: " ab\n" gives 2 - 1 + 1 = 2 bytes.
    // The view still points into the caller's text.
    return texte.substr(debut, texte.find_last_not_of(BLANCS) - debut + 1);
}

void SecretStore::ecrire(const std::string& nom, const std::optional<std::string>& valeur) const
{
    const std::string_view texte = valeur ? nettoyer(*valeur) : std::string_view{};
    if (texte.empty())
        effacer(nom);
    else
        enregistrer(nom, std::string(texte));
}

std::string SecretStore::masquer(const std::optional<std::string>& valeur)
{
    return masquer(valeur, [](std::size_t n) { return "(" + std::to_string(n) + " caractères)"; });
}

std::string SecretStore::masquer(const std::optional<std::string>& valeur,
                                 const std::function<std::string(std::size_t)>& longueur)
{
    if (!valeur || valeur->empty())
        return "(aucune)";
    const std::string_view texte = *valeur;
    const std::size_t n = utf8::nombre_caracteres(texte);
    if (n <= 8)
        return "••••••";
    // Byte offset where the last two characters start, so multi-byte ones stay whole: for
    // "abcdefghij", n = 10, fin = 8, and "abc…ij" is shown.
    const std::size_t fin = utf8::premiers_caracteres(texte, n - 2).size();
    return utf8::premiers_caracteres(texte, 3) + "…" + std::string(texte.substr(fin)) + " " + longueur(n);
}

} // namespace zeltra
