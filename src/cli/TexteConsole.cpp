#include "cli/TexteConsole.h"

#include "core/texte/TexteUtf8.h"

#include <algorithm>
#include <array>
#include <cstdio>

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

std::string affichable(std::string_view texte)
{
    // Most stored values (identifiers, states, due times) are plain ASCII.
    if (std::all_of(texte.begin(), texte.end(), [](unsigned char c) { return c >= 0x20 && c < 0x7F; }))
        return std::string{texte};
    // A lone byte such as 0x9b is itself a control on some terminals.
    const std::string propre = utf8::assaini(texte);
    std::string resultat;
    resultat.reserve(propre.size());
    std::array<char, 8> echappement{};
    for (std::size_t i = 0; i < propre.size(); ++i) {
        const auto c = static_cast<unsigned char>(propre[i]);
        const auto suivant = i + 1 < propre.size() ? static_cast<unsigned char>(propre[i + 1]) : 0U;
        if (c < 0x20 || c == 0x7F) {
            std::snprintf(echappement.data(), echappement.size(), "\\x%02x", c);
            resultat += echappement.data();
        } else if (c == 0xC2 && suivant >= 0x80 && suivant <= 0x9F) {
            // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F in UTF-8.
            std::snprintf(echappement.data(), echappement.size(), "\\u%04x", suivant);
            resultat += echappement.data();
            ++i;
        } else {
            resultat += propre[i];
        }
    }
    return resultat;
}

} // namespace zeltra
