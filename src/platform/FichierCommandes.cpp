/*
 * Splits text into words at ASCII white space, whatever the locale.
 */
#include "platform/FichierCommandes.h"

namespace zeltra
{
namespace
{

bool est_blanc(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::vector<std::string> FichierCommandes::mots(std::string_view texte)
{
    std::vector<std::string> resultat;
    std::size_t i = 0;
    while (i < texte.size()) {
        while (i < texte.size() && est_blanc(texte[i]))
            ++i;
        const std::size_t debut = i;
        while (i < texte.size() && !est_blanc(texte[i]))
            ++i;
        // Trailing white space leaves `debut` equal to `i`, so no empty word is added: "a\n\nb\n"
        // gives "a" and "b".
        if (i > debut)
            resultat.emplace_back(texte.substr(debut, i - debut));
    }
    return resultat;
}

} // namespace zeltra
