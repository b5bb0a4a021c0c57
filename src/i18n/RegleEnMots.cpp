/*
 * Turns the text of a repetition rule into a phrase built from translated messages. The text is
 * first read into a Parties value; rythme then picks the message that fits the frequency, interval
 * and days, and the clock times and the end are wrapped around it in turn. An unknown or
 * unreadable part, or a rhythm with no message of its own, gives the generic rec.autre instead.
 * Clock times or an end date that cannot be said are just left out.
 */
#include "i18n/RegleEnMots.h"

#include "core/recurrence/PartiesRegle.h"
#include "i18n/Traduction.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zeltra
{

namespace
{

// Monday comes first because jours_ouvres takes the first five entries as the working days;
// lire_jours refuses a code that is not listed here.
constexpr std::array<std::string_view, 7> JOURS = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
constexpr std::size_t HORAIRES_MAX = 4;

struct Jour {
    int rang = 0; // 0: every one; 1 to 5 or -1 to -5: that one of the month
    std::string code;
};

// The rule as read, before any wording. Once autre is set, the other fields may be half filled and
// are not used.
struct Parties {
    std::string frequence;
    int intervalle = 1;
    std::vector<Jour> jours;
    std::vector<int> quantiemes;
    std::vector<int> mois;
    std::vector<int> heures;
    std::vector<int> minutes;
    std::optional<std::string> nombre;
    std::optional<std::string> fin;
    bool autre = false;
};

// Six characters at most, sign included, so the sum cannot overflow an int. A sign alone leaves an
// empty text, which the last line refuses.
std::optional<int> entier(std::string_view texte)
{
    if (texte.empty() || texte.size() > 6)
        return std::nullopt;
    int signe = 1;
    if (texte.front() == '-' || texte.front() == '+') {
        signe = texte.front() == '-' ? -1 : 1;
        texte.remove_prefix(1);
    }
    int n = 0;
    for (const char c : texte) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return texte.empty() ? std::nullopt : std::optional<int>{signe * n};
}

// Empty pieces are kept: "1,,2" gives "1", "" and "2", and an empty text gives one empty piece.
// Both readers below refuse an empty piece, so a stray comma spoils the part. The pieces are views
// into texte and must not outlive it.
std::vector<std::string_view> morceaux(std::string_view texte, char separateur)
{
    std::vector<std::string_view> liste;
    std::size_t debut = 0;
    while (debut <= texte.size()) {
        const auto fin = std::min(texte.find(separateur, debut), texte.size());
        liste.push_back(texte.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return liste;
}

bool lire_nombres(std::string_view valeur, std::vector<int>& cible)
{
    for (const auto morceau : morceaux(valeur, ',')) {
        const auto n = entier(morceau);
        if (!n)
            return false;
        cible.push_back(*n);
    }
    return true;
}

// The last two characters are the day code and what precedes them is the rank: "-1FR" gives rank
// -1 and FR, "MO" gives rank 0. A written 0 is refused, since 0 stands for no rank.
bool lire_jours(std::string_view valeur, std::vector<Jour>& cible)
{
    for (auto morceau : morceaux(valeur, ',')) {
        if (morceau.size() < 2)
            return false;
        const auto code = morceau.substr(morceau.size() - 2);
        if (std::find(JOURS.begin(), JOURS.end(), code) == JOURS.end())
            return false;
        int rang = 0;
        if (morceau.size() > 2) {
            const auto n = entier(morceau.substr(0, morceau.size() - 2));
            if (!n || *n == 0)
                return false;
            rang = *n;
        }
        cible.push_back({rang, std::string{code}});
    }
    return true;
}

Parties lire(std::string_view regle)
{
    Parties p;
    for (const auto& [cle, valeur] : parties_regle(regle)) {
        if (cle.empty()) {
            p.autre = true;
            continue;
        }
        bool lu = true;
        if (cle == "FREQ")
            p.frequence = valeur;
        else if (cle == "INTERVAL") {
            const auto n = entier(valeur);
            lu = n && *n >= 1;
            p.intervalle = n.value_or(1);
        } else if (cle == "BYDAY")
            lu = lire_jours(valeur, p.jours);
        else if (cle == "BYMONTHDAY")
            lu = lire_nombres(valeur, p.quantiemes);
        else if (cle == "BYMONTH")
            lu = lire_nombres(valeur, p.mois);
        else if (cle == "BYHOUR")
            lu = lire_nombres(valeur, p.heures);
        else if (cle == "BYMINUTE")
            lu = lire_nombres(valeur, p.minutes);
        else if (cle == "COUNT")
            p.nombre = std::string{valeur};
        else if (cle == "UNTIL")
            p.fin = std::string{valeur};
        else if (cle != "WKST" && cle != "BYSECOND")
            lu = false;
        // A later readable part does not clear an earlier failure. WKST and BYSECOND leave lu
        // true, so they are passed over without a word.
        p.autre = p.autre || !lu;
    }
    return p;
}

// "lundi, mardi et jeudi", each name under `prefixe` + its code.
std::string liste_jours(const std::vector<Jour>& jours, const std::string& prefixe)
{
    std::string texte;
    for (std::size_t i = 0; i < jours.size(); ++i) {
        // No space is added around the joining word, so the message rec.et has to carry its own.
        if (i > 0)
            texte += i + 1 == jours.size() ? t("rec.et") : ", ";
        texte += t(prefixe + jours[i].code);
    }
    return texte;
}

std::string quantieme(int n)
{
    const auto valeur = std::to_string(n);
    if (n == 1)
        return t("rec.quantieme.premier", {{"n", valeur}});
    const int unite = n % 10;
    // Numbers ending in 1, 2 or 3 have their own messages, except 11 to 13: 22 gives
    // rec.quantieme.2, while 12 gives the general rec.quantieme.
    if (unite >= 1 && unite <= 3 && (n % 100 < 11 || n % 100 > 13))
        return t("rec.quantieme." + std::to_string(unite), {{"n", valeur}});
    return t("rec.quantieme", {{"n", valeur}});
}

std::string date(int jour, int mois)
{
    return t("rec.date", {{"jour", std::to_string(jour)}, {"mois", t("mois." + std::to_string(mois))}});
}

bool sans_rang(const std::vector<Jour>& jours)
{
    return std::all_of(jours.begin(), jours.end(), [](const Jour& j) { return j.rang == 0; });
}

// Five entries that include each of the five codes leave no room for a duplicate or a weekend day;
// their order does not matter.
bool jours_ouvres(const std::vector<Jour>& jours)
{
    if (jours.size() != 5 || !sans_rang(jours))
        return false;
    for (std::size_t i = 0; i < 5; ++i)
        if (std::find_if(jours.begin(), jours.end(), [&](const Jour& j) { return j.code == JOURS[i]; }) == jours.end())
            return false;
    return true;
}

// The rule's rhythm alone, or nothing when it is not one of the forms said.
std::optional<std::string> rythme(const Parties& p)
{
    const int n = p.intervalle;
    const auto nombre = std::to_string(n);
    const bool rien = p.jours.empty() && p.quantiemes.empty() && p.mois.empty();
    if (p.frequence == "HOURLY" && rien)
        return n == 1 ? t("rec.chaque_heure") : t("rec.toutes_les_n_heures", {{"n", nombre}});
    if (p.frequence == "DAILY" && rien)
        return n == 1 ? t("rec.chaque_jour") : t("rec.tous_les_n_jours", {{"n", nombre}});
    if (p.frequence == "WEEKLY" && p.quantiemes.empty() && p.mois.empty()) {
        if (p.jours.empty())
            return n == 1 ? t("rec.chaque_semaine") : t("rec.toutes_les_n_semaines", {{"n", nombre}});
        if (!sans_rang(p.jours))
            return std::nullopt;
        if (n == 1)
            return jours_ouvres(p.jours) ? t("rec.en_semaine")
                                         : t("rec.jours", {{"jours", liste_jours(p.jours, "rec.jours.")}});
        if (n == 2)
            return t("rec.un_sur_deux", {{"jours", liste_jours(p.jours, "rec.jour.")}});
        return t("rec.semaines_jours", {{"n", nombre}, {"jours", liste_jours(p.jours, "rec.jour.")}});
    }
    if (p.frequence == "MONTHLY" && p.mois.empty()) {
        if (p.jours.empty() && p.quantiemes.empty())
            return n == 1 ? t("rec.chaque_mois") : t("rec.tous_les_n_mois", {{"n", nombre}});
        if (p.jours.empty() && p.quantiemes.size() == 1 && p.quantiemes[0] >= 1 && p.quantiemes[0] <= 31) {
            const auto jour = quantieme(p.quantiemes[0]);
            return n == 1 ? t("rec.mois_le", {{"jour", jour}}) : t("rec.n_mois_le", {{"n", nombre}, {"jour", jour}});
        }
        // A ranked day is said only when it is alone and the rule is monthly without an interval:
        // 1MO to 4MO, or -1FR through the key rec.rang.dernier. Rank 5 or -2 gives nothing.
        const bool rang_dit = p.jours.size() == 1 && p.quantiemes.empty() && n == 1;
        if (rang_dit && ((p.jours[0].rang >= 1 && p.jours[0].rang <= 4) || p.jours[0].rang == -1)) {
            const auto rang = p.jours[0].rang == -1 ? std::string{"dernier"} : std::to_string(p.jours[0].rang);
            return t("rec.mois_rang", {{"rang", t("rec.rang." + rang)}, {"jour", t("rec.jour." + p.jours[0].code)}});
        }
        return std::nullopt;
    }
    if (p.frequence == "YEARLY" && p.jours.empty()) {
        if (p.quantiemes.empty() && p.mois.empty())
            return n == 1 ? t("rec.chaque_annee") : t("rec.tous_les_n_ans", {{"n", nombre}});
        if (n == 1 && p.mois.size() == 1 && p.quantiemes.size() == 1 && p.mois[0] >= 1 && p.mois[0] <= 12 &&
            p.quantiemes[0] >= 1 && p.quantiemes[0] <= 31)
            return t("rec.annee_le", {{"date", date(p.quantiemes[0], p.mois[0])}});
    }
    return std::nullopt;
}

std::string horaire(int h, int m)
{
    std::array<char, 8> tampon{};
    std::snprintf(tampon.data(), tampon.size(), "%02d:%02d", h, m);
    return tampon.data();
}

std::string avec_horloge(std::string texte, const Parties& p)
{
    // Each hour is paired with each minute, so two hours and two minutes make four times and are
    // said, while three and two make six and are not. The max counts absent minutes as one.
    if (p.frequence == "HOURLY" || p.heures.empty() ||
        p.heures.size() * std::max<std::size_t>(1, p.minutes.size()) > HORAIRES_MAX)
        return texte;
    const std::vector<int> minutes = p.minutes.empty() ? std::vector<int>{0} : p.minutes;
    std::vector<std::string> horaires;
    for (const int h : p.heures)
        for (const int m : minutes) {
            // One value out of range drops the whole clock, so the phrase does not give a partial
            // list. The check also keeps horaire within its eight-byte buffer.
            if (h < 0 || h > 23 || m < 0 || m > 59)
                return texte;
            horaires.push_back(horaire(h, m));
        }
    std::string heures;
    for (std::size_t i = 0; i < horaires.size(); ++i)
        heures += (i == 0 ? "" : i + 1 == horaires.size() ? t("rec.et") : ", ") + horaires[i];
    // "a la una" in Spanish: one o'clock alone is singular.
    const bool une_heure = horaires.size() == 1 && p.heures[0] == 1;
    return t(une_heure ? "rec.a_une_heure" : "rec.a_heure", {{"regle", texte}, {"heure", heures}});
}

std::string avec_fin(std::string texte, const Parties& p)
{
    // COUNT wins when both ends are present, and its text goes into the message unparsed.
    if (p.nombre)
        return t("rec.fois", {{"regle", texte}, {"n", *p.nombre}});
    // The month and day are read by position: "20261231" gives 12 and 31. The year is not said,
    // and an unreadable date leaves the phrase without an end.
    if (p.fin && p.fin->size() >= 8) {
        const auto mois = entier(std::string_view{*p.fin}.substr(4, 2));
        const auto jour = entier(std::string_view{*p.fin}.substr(6, 2));
        if (mois && jour && *mois >= 1 && *mois <= 12 && *jour >= 1 && *jour <= 31)
            return t("rec.jusqu_au", {{"regle", texte}, {"date", date(*jour, *mois)}});
    }
    return texte;
}

} // namespace

std::string regle_en_mots(std::string_view regle)
{
    const auto p = lire(regle);
    const auto base = p.autre ? std::nullopt : rythme(p);
    if (!base)
        return t("rec.autre");
    // The end goes on last, so that it covers the rhythm and its times together.
    return avec_fin(avec_horloge(*base, p), p);
}

} // namespace zeltra
