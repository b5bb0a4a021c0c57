/*
 * Reads how a sentence repeats, then turns the result into an RRULE text and a first occurrence.
 * lire_repetition hands the text to lire_frequence, which settles the frequency and its days, then
 * looks in what is left for an end date, a count, a yearly date or a weekly weekday. Each step
 * cuts the words it has used out of the shared text, so a later one cannot read them again, and
 * the order of the steps is part of the result. Repetition::regle and premiere_apres take the
 * clock time and the last day as arguments and do not read the text.
 */
#include "core/parser/Repetition.h"

#include "core/parser/NombresEcrits.h"
#include "core/parser/PartieDuJour.h"
#include "core/parser/Repli.h"
#include "core/record/HeureLocale.h"
#include "core/recurrence/RegleRecurrence.h"
#include "core/texte/TexteUtf8.h"

#include <array>
#include <cstdio>

namespace zeltra
{

namespace
{

namespace chr = std::chrono;

// Position i is the code for bit i of Repetition::jours, the same numbering jour_de_la_semaine
// gives, so this order cannot change on its own.
constexpr std::array<std::string_view, 7> codes_des_jours = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// A number in digits or in words; digits beyond what any rule takes are
// absent rather than wrapped.
std::optional<int> nombre(std::string_view ecrit)
{
    if (ecrit.empty() || ecrit.front() < '0' || ecrit.front() > '9')
        return nombre_ecrit(ecrit);
    if (ecrit.size() > 6)
        return std::nullopt;
    int n = 0;
    for (const char c : ecrit)
        n = n * 10 + (c - '0');
    return n;
}

// Monday is 0.
std::optional<std::size_t> jour_de_la_semaine(std::string_view nom)
{
    static constexpr std::pair<std::string_view, std::size_t> debuts[] = {
        {"lun", 0}, {"mon", 0}, {"mar", 1}, {"tue", 1}, {"mer", 2}, {"wed", 2}, {"mie", 2},
        {"jeu", 3}, {"thu", 3}, {"jue", 3}, {"ven", 4}, {"fri", 4}, {"vie", 4}, {"sam", 5},
        {"sat", 5}, {"sab", 5}, {"dim", 6}, {"sun", 6}, {"dom", 6},
    };
    const std::string mot = replier(nom);
    for (const auto& [debut, numero] : debuts)
        if (mot.starts_with(debut))
            return numero;
    return std::nullopt;
}

bool commence_par_l_un(const std::string& mot, std::initializer_list<std::string_view> debuts)
{
    for (const auto debut : debuts)
        if (mot.starts_with(debut))
            return true;
    return false;
}

// 1 to 4, or -1 for the last.
int rang(std::string_view ecrit)
{
    // Prefixes cover the variants of a rank, so "2e", "2nd" and "deuxième" give 2. A word found in
    // none of the lists counts as the first, which leaves it to the pattern to let rank words
    // alone through.
    const std::string mot = replier(ecrit);
    if (commence_par_l_un(mot, {"dern", "last", "ult"}))
        return -1;
    if (commence_par_l_un(mot, {"deux", "2", "second", "seg"}))
        return 2;
    if (commence_par_l_un(mot, {"trois", "3", "third", "terc"}))
        return 3;
    if (commence_par_l_un(mot, {"quat", "4", "fourth", "cuart"}))
        return 4;
    return 1;
}

// Takes the half-open range [debut, fin). Erasing and trimming move the characters, so offsets and
// views from matches made before the cut are stale: callers read their groups first and search
// again afterwards.
void couper(std::string& texte, std::size_t debut, std::size_t fin)
{
    texte.erase(debut, fin - debut);
    utf8::rogner_espaces(texte);
}

// "tous les 3 jours", "every other", "sur deux": absent when said but not a
// number.
std::optional<int> intervalle(const Correspondance& c, std::string_view texte)
{
    // The number may sit in either of two groups; with neither, the step is 1. A word that is
    // there but unreadable makes the callers drop the repetition rather than fall back to 1.
    std::size_t groupe = Motifs::repetition_intervalle;
    if (!c.a(groupe))
        groupe = Motifs::repetition_sur;
    if (!c.a(groupe))
        return 1;
    const std::string mot = replier(c.texte(texte, groupe));
    if (mot == "other" || mot == "autre")
        return 2;
    return nombre(c.texte(texte, groupe));
}

// Tries the forms in a fixed order: ranked weekday, day of the month, weekday list, working days,
// plain unit. The first pattern that matches decides; if its words cannot be read the result is
// absent, with no try at the later forms. The text is cut last, once the groups are read.
std::optional<Repetition> lire_frequence(const Motifs& m, std::string& texte, bool mots_de_repetition)
{
    Repetition r;
    // "en semaine", "on weekdays", "entre semana" alone need no such word.
    if (!mots_de_repetition) {
        const auto c = m.repetition_ouvree.chercher(texte);
        if (!c)
            return std::nullopt;
        r.frequence = "WEEKLY";
        r.jours = 0b11111;
        couper(texte, c->debut(), c->fin());
        return r;
    }
    if (const auto c = m.repetition_rang.chercher(texte)) {
        const auto jour = jour_de_la_semaine(c->texte(texte, Motifs::rang_jour));
        if (!jour)
            return std::nullopt;
        r.frequence = "MONTHLY";
        r.rang = rang(c->texte(texte, Motifs::rang));
        // A single bit goes with the rank: the last Friday is rang -1 and jours 16, which regle
        // writes as BYDAY=-1FR.
        r.jours = 1u << *jour;
        couper(texte, c->debut(), c->fin());
        return r;
    }
    if (const auto c = m.repetition_quantieme.chercher(texte)) {
        const std::string_view ecrit = c->texte(texte, Motifs::quantieme);
        const std::string mot = replier(ecrit);
        const auto jour = commence_par_l_un(mot, {"dern", "last", "ult"})     ? std::optional{-1}
                          : commence_par_l_un(mot, {"prem", "first", "prim"}) ? std::optional{1}
                                                                              : nombre(ecrit);
        // 0 is refused because jour_du_mois uses it for "not said"; the words for the last day
        // give -1.
        if (!jour || *jour == 0 || *jour < -1 || *jour > 31)
            return std::nullopt;
        r.frequence = "MONTHLY";
        r.jour_du_mois = *jour;
        couper(texte, c->debut(), c->fin());
        return r;
    }
    if (const auto c = m.repetition_jours.chercher(texte)) {
        const auto n = intervalle(*c, texte);
        if (!n)
            return std::nullopt;
        const std::size_t liste = c->a(Motifs::repetition_quoi) ? Motifs::repetition_quoi : Motifs::repetition_quoi_sur;
        // Offsets are those of the whole text, so the bound on the group's end keeps out a weekday
        // named after the list. Monday and Wednesday set bits 0 and 2, giving 5; a day said twice
        // sets the same bit.
        for (auto jour = m.nom_de_jour.chercher(texte, c->groupes[liste].debut);
             jour && jour->fin() <= c->groupes[liste].fin; jour = m.nom_de_jour.chercher(texte, jour->fin()))
            if (const auto numero = jour_de_la_semaine(jour->texte(texte, 0)))
                r.jours |= 1u << *numero;
        r.frequence = "WEEKLY";
        r.intervalle = *n;
        couper(texte, c->debut(), c->fin());
        return r;
    }
    if (const auto c = m.repetition_ouvree.chercher(texte)) {
        r.frequence = "WEEKLY";
        r.jours = 0b11111;
        couper(texte, c->debut(), c->fin());
        return r;
    }
    if (const auto c = m.repetition_unite.chercher(texte)) {
        const auto n = intervalle(*c, texte);
        if (!n)
            return std::nullopt;
        r.intervalle = *n;
        const std::size_t groupe =
            c->a(Motifs::repetition_quoi) ? Motifs::repetition_quoi : Motifs::repetition_quoi_sur;
        const std::string unite = replier(c->texte(texte, groupe));
        if (commence_par_l_un(unite, {"jour", "day", "dia"})) {
            r.frequence = "DAILY";
            // "tous les quinze jours", "tous les huit jours": French counts
            // the day it starts from.
            if (unite.starts_with("jour") && (r.intervalle == 15 || r.intervalle == 8)) {
                // Fifteen days counted as DAILY would move one weekday on each time, while two
                // weeks are 14 days and keep it. "day" and "dia" keep their plain count.
                r.frequence = "WEEKLY";
                r.intervalle = r.intervalle == 15 ? 2 : 1;
            }
        } else if (commence_par_l_un(unite, {"sem", "week"})) {
            r.frequence = "WEEKLY";
        } else if (commence_par_l_un(unite, {"mois", "mont", "mes"})) {
            r.frequence = "MONTHLY";
        } else if (commence_par_l_un(unite, {"an", "year"})) {
            r.frequence = "YEARLY";
        } else {
            // Units not matched above are taken as parts of the day, such as "soir". Their hour is
            // left to the caller: regle and premiere_apres do not read heure and take the clock
            // time as an argument.
            r.frequence = "DAILY";
            r.heure = heure_de_la_partie(unite);
        }
        couper(texte, c->debut(), c->fin());
        return r;
    }
    return std::nullopt;
}

} // namespace

// WEEKLY with jours 5 at 570 minutes gives FREQ=WEEKLY;BYDAY=MO,WE;BYHOUR=9;BYMINUTE=30. Parts
// left at their defaults are not written. The bounds on steps and count are checked in
// premiere_apres, not here.
std::string Repetition::regle(chr::minutes horloge, std::optional<chr::sys_days> dernier_jour) const
{
    std::string texte = "FREQ=" + frequence;
    if (intervalle != 1)
        texte += ";INTERVAL=" + std::to_string(intervalle);
    if (mois != 0)
        texte += ";BYMONTH=" + std::to_string(mois);
    if (jour_du_mois != 0)
        texte += ";BYMONTHDAY=" + std::to_string(jour_du_mois);
    if (jours != 0) {
        std::string liste;
        for (std::size_t i = 0; i < codes_des_jours.size(); ++i)
            if (jours & (1u << i))
                liste += (liste.empty() ? "" : ",") + std::string{codes_des_jours[i]};
        texte += ";BYDAY=" + (rang != 0 ? std::to_string(rang) : std::string{}) + liste;
    }
    const auto heures = chr::floor<chr::hours>(horloge);
    texte += ";BYHOUR=" + std::to_string(heures.count()) + ";BYMINUTE=" + std::to_string((horloge - heures).count());
    if (nombre)
        texte += ";COUNT=" + std::to_string(*nombre);
    if (dernier_jour) {
        // The end of that local day, on the floating clock of the occurrences.
        const chr::year_month_day jour{*dernier_jour};
        std::array<char, 32> fin{};
        std::snprintf(fin.data(), fin.size(), ";UNTIL=%04d%02u%02uT235959", static_cast<int>(jour.year()),
                      static_cast<unsigned>(jour.month()), static_cast<unsigned>(jour.day()));
        texte += fin.data();
    }
    return texte;
}

// Walks the calendar day by day from the start day and keeps the first one that tombe_le accepts
// and whose clock time is still ahead of now. The interval is checked but plays no part in the
// search, since the series begins at the day found.
std::optional<Instant> Repetition::premiere_apres(Instant now, chr::minutes horloge,
                                                  std::optional<chr::sys_days> dernier_jour) const
{
    // The bounds the repetition rules keep.
    if (intervalle < 1 || intervalle > RegleRecurrence::INTERVALLE_MAX ||
        (nombre && (*nombre < 1 || *nombre > RegleRecurrence::NOMBRE_MAX)) || (nombre && dernier_jour))
        return std::nullopt;
    // The series starts at the next minute, the first an occurrence can
    // take after now: its day is the one a rule without a day repeats.
    const DateHeureLocale l = en_heure_locale(chr::floor<chr::minutes>(now) + chr::minutes{1});
    // At 23:59:30 the next minute is 00:00, so the start day is already tomorrow.
    const chr::sys_days aujourd_hui{chr::year{l.annee} / l.mois / l.jour};
    const chr::year_month_day ymd_aujourd_hui{aujourd_hui};
    const auto heures = chr::floor<chr::hours>(horloge);
    const auto tombe_le = [&](chr::sys_days jour) {
        const chr::year_month_day ymd{jour};
        const chr::weekday js{jour};
        const unsigned numero = js.iso_encoding() - 1;
        const auto dernier = chr::year_month_day_last{ymd.year() / ymd.month() / chr::last}.day();
        if (frequence == "DAILY")
            return true;
        if (frequence == "WEEKLY")
            return jours == 0 ? js == chr::weekday{aujourd_hui} : (jours & (1u << numero)) != 0;
        if (frequence == "MONTHLY") {
            // The rank comes from the day number: the 14th gives 13 / 7 + 1 = 2 and the 15th gives
            // 14 / 7 + 1 = 3. For the last, the same weekday must not come again within the month:
            // with 30 days, the 24th passes (31 > 30) and the 23rd does not (30 > 30).
            if (rang != 0)
                return (jours & (1u << numero)) != 0 &&
                       (rang > 0 ? (static_cast<unsigned>(ymd.day()) - 1) / 7 + 1 == static_cast<unsigned>(rang)
                                 : ymd.day() + chr::days{7} > dernier);
            if (jour_du_mois == -1)
                return ymd.day() == dernier;
            return ymd.day() ==
                   (jour_du_mois != 0 ? chr::day{static_cast<unsigned>(jour_du_mois)} : ymd_aujourd_hui.day());
        }
        if (mois != 0)
            return ymd.month() == chr::month{mois} && ymd.day() == chr::day{static_cast<unsigned>(jour_du_mois)};
        return ymd.month() == ymd_aujourd_hui.month() && ymd.day() == ymd_aujourd_hui.day();
    };
    // Eight years and a day reach the next 29 February.
    constexpr chr::days portee{8 * 366 + 1};
    for (chr::sys_days jour = aujourd_hui; jour <= aujourd_hui + portee; jour += chr::days{1}) {
        if (!tombe_le(jour))
            continue;
        const chr::year_month_day ymd{jour};
        // Days come in ascending order, so once past the last day no later one can qualify.
        if (ymd.year() > chr::year{9999} || (dernier_jour && jour > *dernier_jour))
            return std::nullopt;
        const Instant moment =
            instant_de_l_horloge({static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                                  static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(heures.count()),
                                  static_cast<int>((horloge - heures).count()), 0});
        if (moment > now)
            return moment;
    }
    return std::nullopt;
}

// The end is taken out before the yearly date is sought; otherwise "every year until 30 June"
// would have its end read as the day of the year.
std::optional<Repetition> lire_repetition(const Motifs& m, std::string& texte, const Possibles& possibles)
{
    auto r = lire_frequence(m, texte, possibles.repetition);
    if (!r)
        return std::nullopt;
    if (const auto c = m.repetition_fin.chercher(texte)) {
        const auto d = m.date.chercher(texte, c->fin());
        const auto date = d && d->debut() == c->fin() ? lire_date(*d, texte) : std::nullopt;
        if (!date)
            return std::nullopt;
        r->fin = date;
        couper(texte, c->debut(), d->fin());
    }
    if (const auto c = m.repetition_nombre.chercher(texte)) {
        r->nombre = nombre(c->texte(texte, Motifs::nombre_de_fois));
        if (!r->nombre)
            return std::nullopt;
        couper(texte, c->debut(), c->fin());
    }
    if (r->frequence == "YEARLY") {
        if (const auto c = m.date.chercher(texte)) {
            const auto date = lire_date(*c, texte);
            if (!date || date->annee)
                return std::nullopt;
            r->mois = static_cast<unsigned>(date->mois);
            r->jour_du_mois = static_cast<int>(static_cast<unsigned>(date->jour));
            couper(texte, c->debut(), c->fin());
        }
    } else if (r->frequence == "WEEKLY" && r->jours == 0) {
        // "toutes les semaines le lundi".
        if (const auto c = m.jour_nomme.chercher(texte); c && !c->a(Motifs::jour_qualificatif)) {
            // Relies on the seven weekday groups following one another from jour_lundi, Monday
            // first, with one of them filled by the match: the loop has no other stop. Wednesday
            // stops at 2, which sets jours to 4.
            std::size_t numero = 0;
            while (!c->a(Motifs::jour_lundi + numero))
                ++numero;
            r->jours = 1u << numero;
            couper(texte, c->debut(), c->fin());
        }
    }
    return r;
}

// A bare date is cut for yearly repetitions alone, so one left beside another frequency is caught
// here by the date pattern.
bool reste_temporel(const Motifs& m, std::string_view texte)
{
    return m.reste_de_repetition.trouve(texte) || m.date.trouve(texte);
}

} // namespace zeltra
