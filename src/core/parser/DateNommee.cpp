/*
 * Turns a match of the date pattern into a checked month, day and optional year. lire_date tells
 * from the groups that are set which of three layouts matched, converts digits and month names,
 * then rejects days the calendar does not have. An unknown month name becomes 0, which the range
 * check turns into no date.
 */
#include "core/parser/DateNommee.h"

#include "core/parser/Motifs.h"
#include "core/parser/Repli.h"

#include <string>
#include <utility>

namespace zeltra
{

namespace
{

unsigned valeur(std::string_view chiffres)
{
    unsigned n = 0;
    for (const char c : chiffres)
        n = n * 10 + static_cast<unsigned>(c - '0');
    return n;
}

unsigned jour_ecrit(std::string_view ecrit)
{
    if (!ecrit.empty() && ecrit.front() >= '0' && ecrit.front() <= '9')
        return valeur(ecrit);
    return 1; // premier, primero
}

} // namespace

unsigned numero_du_mois(std::string_view nom)
{
    const std::string m = replier(nom);
    // Distinct beginnings, tried longest first where two share a letter.
    static constexpr std::pair<std::string_view, unsigned> debuts[] = {
        {"jun", 6}, {"juin", 6}, {"jul", 7}, {"juil", 7}, {"jan", 1}, {"ene", 1}, {"fe", 2},
        {"mar", 3}, {"ap", 4},   {"av", 4},  {"ab", 4},   {"mai", 5}, {"may", 5}, {"ao", 8},
        {"au", 8},  {"ag", 8},   {"se", 9},  {"oc", 10},  {"no", 11}, {"de", 12}, {"di", 12},
    };
    // Only the beginning has to match: "juillet" stops at "juil" and gives 7, "juin" gives 6.
    for (const auto& [debut, numero] : debuts)
        if (m.starts_with(debut))
            return numero;
    return 0;
}

std::optional<DateNommee> lire_date(const Correspondance& c, std::string_view texte)
{
    unsigned mois = 0;
    unsigned jour = 0;
    // The group that holds the year in the layout that matched, so one test below serves all
    // three.
    std::size_t annee = 0;
    if (c.a(Motifs::iso_annee)) {
        mois = valeur(c.texte(texte, Motifs::iso_mois));
        jour = valeur(c.texte(texte, Motifs::iso_jour));
        annee = Motifs::iso_annee;
    } else if (c.a(Motifs::jm_jour)) {
        jour = jour_ecrit(c.texte(texte, Motifs::jm_jour));
        mois = numero_du_mois(c.texte(texte, Motifs::jm_mois));
        annee = Motifs::jm_annee;
    } else {
        mois = numero_du_mois(c.texte(texte, Motifs::mj_mois));
        jour = jour_ecrit(c.texte(texte, Motifs::mj_jour));
        annee = Motifs::mj_annee;
    }
    // Tested while still plain integers: chrono's month and day hold only small values, so 257
    // could otherwise pass for 1.
    if (mois < 1 || mois > 12 || jour < 1 || jour > 31)
        return std::nullopt;
    DateNommee date{std::chrono::month{mois}, std::chrono::day{jour}, std::nullopt};
    if (c.a(annee)) {
        const auto a = static_cast<int>(valeur(c.texte(texte, annee)));
        date.annee = std::chrono::year{a};
        // With a year, that year's calendar decides: 29 February passes in 2024 but not in 2023.
        if (a < 1 || !(*date.annee / date.mois / date.jour).ok())
            return std::nullopt;
    } else if (!(std::chrono::year{2024} / date.mois / date.jour).ok()) {
        // Not a date in any year, leap years included (31 April).
        return std::nullopt;
    }
    return date;
}

} // namespace zeltra
