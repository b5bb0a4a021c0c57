/*
 * Turns a typed clock time into the next instant that shows it. heure_tapee() tries the bare
 * spellings first, reducing them to parts separated by colons, and lire_horaire() is asked only
 * when that gives nothing. The hour and minute then replace those of the current local time, and a
 * result not later than now moves to the next day.
 */
#include "ui/temps/LireHeure.h"

#include "core/parser/Analyseur.h"
#include "core/record/HeureLocale.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace zeltra
{
namespace
{

bool blanc(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view sans_blancs(std::string_view s)
{
    while (!s.empty() && blanc(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blanc(s.back()))
        s.remove_suffix(1);
    return s;
}

bool chiffres(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal integer with an optional sign and blanks around it.
std::optional<int> entier(std::string_view s)
{
    s = sans_blancs(s);
    bool negatif = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negatif = s.front() == '-';
        s.remove_prefix(1);
    }
    // Six digits at most keep std::stoi within int, and chiffres() being false on an empty string
    // keeps it from throwing.
    if (!chiffres(s) || s.size() > 6)
        return std::nullopt;
    const int valeur = std::stoi(std::string(s));
    return negatif ? -valeur : valeur;
}

// "14:30", "14h30", "1430", "14": the spellings of a clock time typed alone.
std::optional<std::pair<int, int>> heure_tapee(std::string_view texte)
{
    std::string s(sans_blancs(texte));
    for (auto& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == 'h' || c == '.')
            c = ':';
    }
    // Four bare digits are split in the middle, "0905" to "09:05"; "905" stays whole and fails the
    // hour range below.
    if (s.size() == 4 && chiffres(s))
        s = s.substr(0, 2) + ":" + s.substr(2);

    // The parts are views into s, which must not change from here on.
    std::vector<std::string_view> parties;
    std::string_view reste = s;
    for (;;) {
        const auto pos = reste.find(':');
        parties.push_back(reste.substr(0, pos));
        if (pos == std::string_view::npos)
            break;
        reste.remove_prefix(pos + 1);
    }
    const auto heure = entier(parties[0]);
    // "14" and "14h" both keep minute 0.
    std::optional<int> minute = 0;
    if (parties.size() > 1 && !parties[1].empty())
        minute = entier(parties[1]);
    if (!heure || !minute || *heure < 0 || *heure > 23 || *minute < 0 || *minute > 59)
        return std::nullopt;
    return std::pair{*heure, *minute};
}

} // namespace

std::optional<Instant> lire_heure(std::string_view texte, Instant maintenant)
{
    auto lue = heure_tapee(texte);
    // What the entry's sentences accept as a time ("2pm", "half past 3") is
    // accepted here too, read by the same parser.
    if (!lue) {
        if (const auto horaire = lire_horaire(texte))
            lue = std::pair{static_cast<int>(horaire->count() / 60), static_cast<int>(horaire->count() % 60)};
    }
    if (!lue)
        return std::nullopt;

    auto local = en_heure_locale(maintenant);
    local.heure = lue->first;
    local.minute = lue->second;
    local.seconde = 0;
    auto moment = depuis_heure_locale(local);
    // At 14:30:20, typing 14:30 gives 14:30:00, already past, so tomorrow is meant. Advancing the
    // local day keeps the clock time, where adding 24 hours would shift it across a clock change.
    if (moment <= maintenant) {
        ++local.jour;
        moment = depuis_heure_locale(local);
    }
    return moment;
}

} // namespace zeltra
