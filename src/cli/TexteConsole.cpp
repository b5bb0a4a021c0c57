#include "cli/TexteConsole.h"

#include "core/texte/TexteUtf8.h"

namespace zeltra
{

std::string aligne_a_gauche(std::string_view texte, std::size_t largeur)
{
    std::string resultat{texte};
    const auto n = utf8::nombre_caracteres(texte);
    if (n < largeur)
        resultat.append(largeur - n, ' ');
    return resultat;
}

} // namespace zeltra
