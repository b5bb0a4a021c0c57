#include "core/record/HeureLocale.h"

#include "core/record/HeureSysteme.h"

#include <array>
#include <ctime>
#include <optional>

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

Instant instant_de_l_horloge(const DateHeureLocale& locale)
{
    namespace chr = std::chrono;
    const chr::sys_days jour = chr::year{locale.annee} / locale.mois / 1;
    // The reading as if the clock were UTC; each offset in force around it
    // that maps back to the reading gives one instance.
    const chr::sys_seconds lue = jour + chr::days{locale.jour - 1} + chr::hours{locale.heure} +
                                 chr::minutes{locale.minute} + chr::seconds{locale.seconde};
    const auto decalage_a = [](chr::sys_seconds t) { return heure_systeme::decalage(t.time_since_epoch().count()); };
    const auto avant = decalage_a(lue - chr::days{1});
    const auto apres = decalage_a(lue + chr::days{1});
    std::optional<chr::sys_seconds> premiere;
    for (const auto decalage : std::array{avant, apres}) {
        const auto candidate = lue - decalage;
        if (decalage_a(candidate) == decalage && (!premiere || candidate < *premiere))
            premiere = candidate;
    }
    // In a gap no offset fits: the one before it carries the reading past it.
    return Instant{premiere.value_or(lue - avant)};
}

} // namespace zeltra
