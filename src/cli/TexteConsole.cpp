#include "cli/TexteConsole.h"

namespace zeltra
{

namespace
{

bool suite_utf8(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t caracteres(std::string_view texte)
{
    std::size_t n = 0;
    for (const char c : texte)
        n += suite_utf8(c) ? 0 : 1;
    return n;
}

} // namespace

std::string premiers_caracteres(std::string_view texte, std::size_t nombre)
{
    std::size_t vus = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (!suite_utf8(texte[i]) && vus++ == nombre)
            return std::string{texte.substr(0, i)};
    }
    return std::string{texte};
}

std::string aligne_a_gauche(std::string_view texte, std::size_t largeur)
{
    std::string resultat{texte};
    const auto n = caracteres(texte);
    if (n < largeur)
        resultat.append(largeur - n, ' ');
    return resultat;
}

} // namespace zeltra
