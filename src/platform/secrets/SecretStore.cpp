#include "platform/secrets/SecretStore.h"

#include <cstddef>

namespace zeltra
{
namespace
{

bool suite_utf8(char octet)
{
    return (static_cast<unsigned char>(octet) & 0xC0) == 0x80;
}

std::size_t caracteres(std::string_view texte)
{
    std::size_t nombre = 0;
    for (const char octet : texte)
        nombre += suite_utf8(octet) ? 0 : 1;
    return nombre;
}

// Byte offset where character number `rang` starts; the size past the end.
std::size_t debut_caractere(std::string_view texte, std::size_t rang)
{
    std::size_t vus = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (suite_utf8(texte[i]))
            continue;
        if (vus == rang)
            return i;
        ++vus;
    }
    return texte.size();
}

} // namespace

std::string_view SecretStore::nettoyer(std::string_view texte)
{
    constexpr std::string_view BLANCS = " \t\r\n\v\f";
    const auto debut = texte.find_first_not_of(BLANCS);
    if (debut == std::string_view::npos)
        return {};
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
    const std::size_t longueur = caracteres(texte);
    if (longueur <= 8)
        return "••••••";
    return std::string(texte.substr(0, debut_caractere(texte, 3))) + "…" +
           std::string(texte.substr(debut_caractere(texte, longueur - 2))) + " (" + std::to_string(longueur) +
           " caractères)";
}

} // namespace zeltra
