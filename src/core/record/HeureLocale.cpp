/*
 * Converts between UTC instants and wall-clock readings in the system's time zone, at whole-second
 * precision.
 */
#include "core/record/HeureLocale.h"

#include "core/record/HeureSysteme.h"

#include <ctime>

namespace zeltra
{

DateHeureLocale en_heure_locale(Instant moment)
{
    // Floor, not truncation: half a second before 1970 belongs to second -1, not to second 0.
    const auto secondes = std::chrono::floor<std::chrono::seconds>(moment);
    const std::time_t t = secondes.time_since_epoch().count();
    std::tm tm{};
    heure_systeme::locale(t, tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Instant depuis_heure_locale(const DateHeureLocale& locale)
{
    std::tm tm{};
    tm.tm_year = locale.annee - 1900;
    tm.tm_mon = locale.mois - 1;
    tm.tm_mday = locale.jour;
    tm.tm_hour = locale.heure;
    tm.tm_min = locale.minute;
    tm.tm_sec = locale.seconde;
    // A negative flag makes mktime work out itself whether summer time applies.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return Instant{std::chrono::seconds{t}};
}

} // namespace zeltra
