#include "core/parser/Repli.h"

namespace zeltra
{

namespace
{

using namespace std::string_view_literals;

// Base letters of U+00C0 to U+00FF, upper and lower case alike; '\0' where
// the character is not a letter with an accent (×, ÷, ß, Æ...).
constexpr std::string_view latin1 = "aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0\0"
                                    "aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0y"sv;

} // namespace

std::string replier(std::string_view texte)
{
    std::string plie;
    plie.reserve(texte.size());
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const auto c = static_cast<unsigned char>(texte[i]);
        if (c < 0x80) {
            plie += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
            continue;
        }
        const auto suivant = i + 1 < texte.size() ? static_cast<unsigned char>(texte[i + 1]) : 0u;
        if ((c == 0xC3) && suivant >= 0x80 && suivant <= 0xBF) {
            const char base = latin1[suivant - 0x80];
            if (base != '\0') {
                plie += base;
                ++i;
                continue;
            }
        }
        // U+2019, the typographic apostrophe.
        if (c == 0xE2 && texte.substr(i, 3) == "\xE2\x80\x99") {
            plie += '\'';
            i += 2;
            continue;
        }
        plie += static_cast<char>(c);
    }
    return plie;
}

} // namespace zeltra
