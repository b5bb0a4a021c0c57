#include "cli/Duree.h"

#include "core/texte/TexteUtf8.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zeltra
{

std::chrono::seconds lire_duree(std::string_view texte)
{
    std::string t{utf8::sans_espaces_autour(texte)};
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    // A hundred years is more than anyone means, and keeps the due time a
    // four-digit year however many digits are typed.
    constexpr std::int64_t PLAFOND = 100LL * 366 * 24 * 3600;
    std::int64_t nombre = 0;
    for (const char c : t) {
        if (c >= '0' && c <= '9')
            nombre = std::min(PLAFOND, nombre * 10 + (c - '0'));
    }
    const auto finit = [&t](std::string_view fin) { return t.ends_with(fin); };
    std::int64_t unite = 60;
    if (finit("h") || finit("heure") || finit("heures"))
        unite = 3600;
    else if ((finit("s") || finit("sec")) && !(finit("min") || finit("mins") || finit("minutes")))
        unite = 1;
    return std::chrono::seconds{std::min(PLAFOND, nombre * unite)};
}

} // namespace zeltra
