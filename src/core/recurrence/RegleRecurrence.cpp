/*
 * Checks repetition rules and walks their occurrences with libical. `stockee` bounds and parses a
 * text; `lire` starts from it, writes in the clock parts the rule lacks and refuses one without an
 * occurrence. The other questions go through `parcourir`, which runs a libical iterator on local
 * wall-clock times, turns each into an instant and hands it to a visitor that returns false to
 * stop. `texte_` and `regle_` must describe the same rule, so a changed text is parsed again
 * before an object is built from it.
 */
#include "core/recurrence/RegleRecurrence.h"

#include "core/errors/ValeurInvalide.h"
#include "core/record/HeureLocale.h"
#include "core/recurrence/PartiesRegle.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace zeltra
{

namespace chr = std::chrono;

namespace
{

constexpr std::size_t LONGUEUR_MAX = 512;
constexpr std::size_t LONGUEUR_CITEE = 80;

std::string citee(std::string_view texte)
{
    std::string s{texte.substr(0, LONGUEUR_CITEE)};
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return texte.size() > LONGUEUR_CITEE ? s + "…" : s;
}

ValeurInvalide illisible(std::string_view texte)
{
    return ValeurInvalide("Règle de répétition illisible : " + citee(texte),
                          {"err.recurrence_illisible", {{"regle", citee(texte)}}});
}

ValeurInvalide hors_limites(std::string_view texte)
{
    return ValeurInvalide("Règle de répétition hors limites : " + citee(texte),
                          {"err.recurrence_limites", {{"regle", citee(texte)}}});
}

// The rule's parts, each a key and its value.
std::vector<PartieRegle> parties(const std::string& texte)
{
    auto liste = parties_regle(texte);
    if (std::any_of(liste.begin(), liste.end(), [](const PartieRegle& p) { return p.cle.empty(); }))
        throw illisible(texte);
    return liste;
}

// A whole number from 1 to `plafond`, read before the library does: it
// keeps INTERVAL in a short, where 10^9 would wrap.
void verifier_entier(const std::string& regle, const std::string& valeur, int plafond)
{
    if (valeur.empty() || !std::all_of(valeur.begin(), valeur.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw illisible(regle);
    // At most 999999 reaches `stoi`, which would otherwise throw its own exception on a number too
    // long for an int. An INTERVAL of 1001 passes here and is refused by the bound below.
    if (valeur.size() > 6)
        throw hors_limites(regle);
    const int n = std::stoi(valeur);
    if (n < 1 || n > plafond)
        throw hors_limites(regle);
}

struct LibererIterateur {
    void operator()(icalrecur_iterator* it) const { icalrecur_iterator_free(it); }
};
using Iterateur = std::unique_ptr<icalrecur_iterator, LibererIterateur>;

// A null zone makes the time floating: libical then steps over plain wall-clock values, and the
// change between winter and summer time is dealt with only in `instant_de`.
icaltimetype flottante(const DateHeureLocale& l)
{
    icaltimetype t = icaltime_null_time();
    t.year = l.annee;
    t.month = l.mois;
    t.day = l.jour;
    t.hour = l.heure;
    t.minute = l.minute;
    t.second = l.seconde;
    t.is_date = 0;
    t.zone = nullptr;
    return t;
}

Instant instant_de(const icaltimetype& t)
{
    return instant_de_l_horloge({t.year, t.month, t.day, t.hour, t.minute, t.second});
}

// libical fills the unused places of a BY list with this marker, so finding it in first place
// means that the rule has no such part.
bool sans_valeur(const short* liste)
{
    return liste[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

std::shared_ptr<const icalrecurrencetype> analyser(const std::string& texte)
{
    // `icalerrno` outlives a call. It is cleared first so that an older error is not taken for
    // this rule's, and again on failure so that this one does not reach the next caller.
    icalerror_clear_errno();
    auto regle = std::make_shared<icalrecurrencetype>(icalrecurrencetype_from_string(texte.c_str()));
    if (icalerrno != ICAL_NO_ERROR || regle->freq == ICAL_NO_RECURRENCE) {
        icalerror_clear_errno();
        throw illisible(texte);
    }
    return regle;
}

} // namespace

RegleRecurrence::RegleRecurrence(std::string texte, std::shared_ptr<const icalrecurrencetype> regle)
    : texte_(std::move(texte)), regle_(std::move(regle))
{
}

RegleRecurrence RegleRecurrence::stockee(std::string_view entree)
{
    if (entree.empty() || entree.size() > LONGUEUR_MAX)
        throw illisible(entree);
    std::string texte{entree};
    // Capitals first: the keys below are compared exactly, and "freq=daily" is kept as
    // "FREQ=DAILY".
    std::transform(texte.begin(), texte.end(), texte.begin(), [](unsigned char c) { return std::toupper(c); });
    const auto liste = parties(texte);
    bool fin_dite = false;
    bool nombre_dit = false;
    for (const auto& [cle, valeur] : liste) {
        if (cle == "INTERVAL")
            verifier_entier(texte, valeur, INTERVALLE_MAX);
        else if (cle == "COUNT") {
            verifier_entier(texte, valeur, NOMBRE_MAX);
            nombre_dit = true;
        } else if (cle == "UNTIL")
            fin_dite = true;
        else if (cle == "RSCALE" || cle == "SKIP")
            throw illisible(texte); // Gregorian only; the library would keep a copy never freed.
    }
    // RFC 5545 allows UNTIL or COUNT in a rule, not both.
    if (fin_dite && nombre_dit)
        throw illisible(texte);
    auto regle = analyser(texte);
    if (regle->freq == ICAL_SECONDLY_RECURRENCE || regle->freq == ICAL_MINUTELY_RECURRENCE)
        throw ValeurInvalide("Une répétition ne peut pas revenir plus d'une fois par heure",
                             {"err.recurrence_frequente", {}});
    return RegleRecurrence{std::move(texte), std::move(regle)};
}

// Anchored at 09:00:00 local time, "FREQ=DAILY" becomes "FREQ=DAILY;BYHOUR=9;BYMINUTE=0"; at
// 09:00:30 it also gets "BYSECOND=30". Parts the rule already has are left as they are.
RegleRecurrence RegleRecurrence::lire(std::string_view entree, Instant debut)
{
    const auto lue = stockee(entree);
    std::string texte = lue.texte_;
    auto liste = parties(texte);
    auto regle = lue.regle_;
    // The clock of `debut` written in, so that an anchor moved by a snooze
    // or a spring gap moves no later occurrence.
    const auto horloge = en_heure_locale(debut);
    bool ajoute = false;
    const auto completer = [&](const short* valeurs, const char* cle, int valeur) {
        if (sans_valeur(valeurs)) {
            liste.push_back({cle, std::to_string(valeur)});
            ajoute = true;
        }
    };
    // An hourly rule gets no BYHOUR, which would hold it to one hour of the day.
    if (regle->freq != ICAL_HOURLY_RECURRENCE)
        completer(regle->by_hour, "BYHOUR", horloge.heure);
    completer(regle->by_minute, "BYMINUTE", horloge.minute);
    if (horloge.seconde != 0)
        completer(regle->by_second, "BYSECOND", horloge.seconde);
    if (ajoute) {
        texte = assembler_regle(liste);
        regle = analyser(texte);
    }
    RegleRecurrence resultat{texte, regle};
    if (!resultat.premiere(debut))
        throw ValeurInvalide("Cette règle de répétition ne sonne jamais : " + citee(texte),
                             {"err.recurrence_jamais", {{"regle", citee(texte)}}});
    return resultat;
}

// `vers` is only a hint: the visitor can still be given earlier occurrences and must pass over
// them itself. A rule with a COUNT is walked from its anchor, since each occurrence uses up one of
// the count.
template <typename Visiteur> void RegleRecurrence::parcourir(Instant debut, Instant vers, Visiteur&& visiteur) const
{
    // Without BYSECOND the library takes the anchor's seconds, which a
    // snooze's end would carry into every later occurrence.
    auto ancre = en_heure_locale(debut);
    if (sans_valeur(regle_->by_second))
        ancre.seconde = 0;
    Iterateur it{icalrecur_iterator_new(*regle_, flottante(ancre))};
    icalerror_clear_errno();
    if (!it)
        return;
    // Far ahead without a count: start near the place asked for, where the
    // library keeps the series' phase (its intervals from the anchor).
    if (regle_->count == 0 && vers - debut > chr::days{2})
        icalrecur_iterator_set_start(it.get(), flottante(en_heure_locale(vers - chr::days{1})));
    // Bounds the work for a visitor that would never say stop; the walk then ends as if the series
    // had.
    for (int pas = 0; pas < PAS_MAX; ++pas) {
        const icaltimetype t = icalrecur_iterator_next(it.get());
        if (icaltime_is_null_time(t) || !visiteur(instant_de(t)))
            return;
    }
}

std::optional<Instant> RegleRecurrence::premiere(Instant debut) const
{
    // Occurrences fall on whole seconds: a start within a second is at it.
    const Instant seconde = chr::floor<chr::seconds>(debut);
    std::optional<Instant> trouvee;
    parcourir(debut, debut, [&](Instant occurrence) {
        if (occurrence < seconde)
            return true;
        trouvee = occurrence;
        return false;
    });
    return trouvee;
}

// Passing `apres` as the place to start from keeps the answer quick for an old anchor.
std::optional<Instant> RegleRecurrence::suivante(Instant debut, Instant apres) const
{
    std::optional<Instant> trouvee;
    parcourir(debut, apres, [&](Instant occurrence) {
        if (occurrence <= apres)
            return true;
        trouvee = occurrence;
        return false;
    });
    return trouvee;
}

RegleRecurrence::Passees RegleRecurrence::passees(Instant debut, Instant jusqu_a) const
{
    Passees resultat;
    bool fini = false;
    const auto compter = [&](Instant occurrence) {
        if (occurrence > jusqu_a) {
            fini = true;
            return false;
        }
        // The anchor itself is not counted, and neither is an occurrence that falls on the same
        // instant as the one counted before it.
        if (occurrence > debut && (!resultat.derniere || occurrence > *resultat.derniere)) {
            ++resultat.nombre;
            resultat.derniere = occurrence;
        }
        return true;
    };
    parcourir(debut, debut, compter);
    // Too many to count (hourly for years): the count stops there, the
    // latest is still found near the end.
    if (!fini && resultat.nombre > 0) {
        const int compte = resultat.nombre;
        parcourir(debut, jusqu_a, compter);
        resultat.nombre = std::max(compte, PAS_MAX);
    }
    return resultat;
}

// With "COUNT=5" daily and a new anchor two days later, two occurrences lie before it and the rule
// returned says "COUNT=3". Without a COUNT the text does not depend on the anchor.
RegleRecurrence RegleRecurrence::depuis(Instant debut, Instant nouveau_debut) const
{
    if (regle_->count == 0)
        return *this;
    int avant = 0;
    parcourir(debut, debut, [&](Instant occurrence) {
        if (occurrence >= nouveau_debut)
            return false;
        if (occurrence >= debut)
            ++avant;
        return true;
    });
    auto liste = parties(texte_);
    // Kept at 1 or more, because `verifier_entier` refuses a COUNT of 0 when the stored text is
    // read again.
    for (auto& [cle, valeur] : liste)
        if (cle == "COUNT")
            valeur = std::to_string(std::max(1, regle_->count - avant));
    const auto texte = assembler_regle(liste);
    return RegleRecurrence{texte, analyser(texte)};
}

} // namespace zeltra
