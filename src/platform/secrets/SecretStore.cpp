/*
 * Holds the rules common to the stores: trimming, the choice between storing and erasing, and the
 * masked display. Derived stores supply only the actual writing and removal.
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
    // For " ab\n", the first kept byte is 1 and the last 2, so the length is 2 - 1 + 1 = 2.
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
    if (!valeur || valeur->empty())
        return "(aucune)";
    const std::string_view texte = *valeur;
    const std::size_t longueur = utf8::nombre_caracteres(texte);
    if (longueur <= 8)
        return "••••••";
    // Byte offset of the last two characters: with ten characters, the size of the first eight, so
    // no multi-byte character is cut.
    const std::size_t fin = utf8::premiers_caracteres(texte, longueur - 2).size();
    return utf8::premiers_caracteres(texte, 3) + "…" + std::string(texte.substr(fin)) + " (" +
           std::to_string(longueur) + " caractères)";
}

} // namespace zeltra
