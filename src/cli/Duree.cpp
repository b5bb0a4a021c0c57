/*
 * Turns a typed delay into seconds, and into a due instant when given a start. echeance_dans
 * leaves the parsing to lire_duree, then applies the year limit. Both refuse with the same
 * ValeurInvalide, which quotes the text as it was typed.
 */
#include "cli/Duree.h"

#include "core/errors/ValeurInvalide.h"
#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace zeltra
{

namespace chr = std::chrono;

namespace
{

ValeurInvalide trop_long(std::string_view texte)
{
    return ValeurInvalide(t("cli.err.delai", {{"texte", texte}}));
}

} // namespace

chr::seconds lire_duree(std::string_view texte)
{
    std::string t{utf8::sans_espaces_autour(texte)};
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    // Small enough that neither the digits read nor the unit can overflow.
    constexpr std::int64_t PLAFOND = 10'000LL * 366 * 24 * 3600;
    std::int64_t nombre = 0;
    for (const char c : t) {
        if (c >= '0' && c <= '9') {
            // Digits are joined across whatever separates them: "1h30" reads as 130 and, ending in
            // no unit, means 130 minutes. No digit at all gives 0.
            nombre = nombre * 10 + (c - '0');
            if (nombre > PLAFOND)
                throw trop_long(texte);
        }
    }
    const auto finit = [&t](std::string_view fin) { return t.ends_with(fin); };
    std::int64_t unite = 60;
    // Hours are tested first because "heures" also ends in s. "10 minutes" does too, so it is
    // excluded below and keeps 60, giving 600 seconds.
    if (finit("h") || finit("heure") || finit("heures"))
        unite = 3600;
    else if ((finit("s") || finit("sec")) && !(finit("min") || finit("mins") || finit("minutes")))
        unite = 1;
    if (nombre > PLAFOND / unite)
        throw trop_long(texte);
    return chr::seconds{nombre * unite};
}

Instant echeance_dans(std::string_view texte, Instant depart)
{
    constexpr Instant AN_10000 = chr::sys_days{chr::year{10000} / chr::January / 1};
    const auto duree = lire_duree(texte);
    // Compared before adding, so nothing is computed past the bound.
    if (depart >= AN_10000 || duree >= AN_10000 - depart)
        throw trop_long(texte);
    return depart + duree;
}

} // namespace zeltra
