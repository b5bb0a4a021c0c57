/*
 * Words an instant from its local clock fields, through the message files. quand_lisible() chooses
 * between today, tomorrow and a date by comparing calendar days; the other two functions give the
 * time alone, and all three share deux_chiffres().
 */
#include "ui/temps/QuandLisible.h"

#include "core/record/HeureLocale.h"
#include "i18n/Traduction.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace zeltra
{
namespace
{

std::chrono::sys_days date_de(const DateHeureLocale& l)
{
    return std::chrono::year_month_day{std::chrono::year{l.annee}, std::chrono::month{static_cast<unsigned>(l.mois)},
                                       std::chrono::day{static_cast<unsigned>(l.jour)}};
}

// heure_dans_phrase() cuts this text at fixed places, so hour and minute must keep two digits
// each: "09:05" gives "09" and "05".
std::string deux_chiffres(int h, int m)
{
    std::array<char, 16> tampon{};
    std::snprintf(tampon.data(), tampon.size(), "%02d:%02d", h, m);
    return tampon.data();
}

} // namespace

std::string heure_minute(Instant moment)
{
    const auto l = en_heure_locale(moment);
    return deux_chiffres(l.heure, l.minute);
}

std::string heure_dans_phrase(Instant moment)
{
    const auto l = en_heure_locale(moment);
    const auto hm = deux_chiffres(l.heure, l.minute);
    return t("memo.forme_heure", {{"heure", hm.substr(0, 2)}, {"minute", hm.substr(3, 2)}});
}

std::string quand_lisible(const std::optional<Instant>& moment, const std::optional<Instant>& maintenant)
{
    if (!moment)
        return t("quand.sans");
    const auto local = en_heure_locale(*moment);
    const auto reference = en_heure_locale(maintenant.value_or(maintenant_utc()));
    const auto heure = deux_chiffres(local.heure, local.minute);
    // Counted between dates, not in hours: from 23:50 on the 9th to 00:10 on the 10th is 1,
    // tomorrow. A past day is negative and takes the date form.
    const auto jours = (date_de(local) - date_de(reference)).count();
    if (jours == 0)
        return t("quand.aujourdhui", {{"heure", heure}});
    if (jours == 1)
        return t("quand.demain", {{"heure", heure}});
    return t("quand.date", {{"jour", local.jour}, {"mois", t("mois." + std::to_string(local.mois))}, {"heure", heure}});
}

} // namespace zeltra
