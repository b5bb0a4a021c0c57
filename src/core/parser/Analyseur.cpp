#include "core/parser/Analyseur.h"

#include "core/parser/DateNommee.h"
#include "core/parser/Delai.h"
#include "core/parser/Motifs.h"
#include "core/parser/PartieDuJour.h"
#include "core/parser/Possibles.h"
#include "core/parser/Repetition.h"
#include "core/parser/Repli.h"
#include "core/record/HeureSysteme.h"
#include "core/texte/TexteUtf8.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <ctime>

namespace zeltra
{

namespace
{

namespace chr = std::chrono;
using namespace std::chrono_literals;

// Due times are stored as ISO texts with a four-digit year: a delay that
// reaches past this is not read as a delay.
constexpr Instant plus_tard = Instant{chr::sys_days{chr::year{9999} / 12 / 31}} + 23h + 59min + 59s;

constexpr std::string_view ponctuation = " ,.;:-";

// The text as valid UTF-8: a view of the input when it already is one, else
// a sanitised copy kept in `copie`.
std::string_view en_utf8_valide(std::string_view texte, std::string& copie)
{
    if (utf8::est_valide(texte))
        return texte;
    copie = utf8::assaini(texte);
    return copie;
}

chr::seconds decalage_systeme(Instant now)
{
    const auto secondes = static_cast<std::time_t>(chr::floor<chr::seconds>(now).time_since_epoch().count());
    return heure_systeme::decalage(secondes);
}

// Cheap test before the patterns that need a digit.
bool a_un_chiffre(std::string_view texte)
{
    return texte.find_first_of("0123456789") != std::string_view::npos;
}

int valeur(std::string_view chiffres)
{
    int n = 0;
    for (const char c : chiffres)
        n = n * 10 + (c - '0');
    return n;
}

void couper(std::string& texte, const Correspondance& c)
{
    texte.erase(c.debut(), c.fin() - c.debut());
}

// Cuts every match out of the text (each searched in the text as it was);
// true when there was one.
bool couper_toutes(const Motif& motif, std::string& texte)
{
    auto c = motif.chercher(texte);
    if (!c)
        return false;
    std::string reste;
    reste.reserve(texte.size());
    std::size_t copie = 0;
    while (c && c->fin() > copie) {
        reste.append(texte, copie, c->debut() - copie);
        copie = c->fin();
        c = motif.chercher(texte, copie);
    }
    reste.append(texte, copie);
    texte = std::move(reste);
    return true;
}

struct Horaire {
    int heure = 0;
    int minute = 0;
    bool suffixe = false;
    Correspondance texte;
    // Its own lead word ("à 15h", "at half past 10") was cut with it.
    bool mene = false;
};

int avec_suffixe(int heure, std::string_view suffixe)
{
    if (suffixe.empty())
        return heure;
    const char s = suffixe.front();
    if ((s == 'p' || s == 'P') && heure < 12)
        return heure + 12;
    if ((s == 'a' || s == 'A') && heure == 12)
        return 0;
    return heure;
}

// "et demie", "y cuarto", "moins le quart" right after a clock time that has
// no minutes of its own: read into it, and its text joins the time's.
void completer(const Motifs& m, std::string_view t, Horaire& h)
{
    const auto c = m.complement_heure.chercher(t, h.texte.fin());
    if (!c)
        return;
    const std::string mots = replier(c->texte(t, Motifs::complement));
    if (mots.find("moins") != std::string::npos || mots.find("menos") != std::string::npos) {
        h.heure = (h.heure + 23) % 24;
        h.minute = 45;
    } else {
        h.minute = mots.find("dem") != std::string::npos || mots.find("media") != std::string::npos ? 30 : 15;
    }
    h.texte.groupes[0].fin = c->fin();
}

// "half past 10", "quarter to 11".
Horaire horaire_anglais(const Correspondance& c, std::string_view t)
{
    const int heure = avec_suffixe(valeur(c.texte(t, Motifs::anglaise_heure)), c.texte(t, Motifs::anglaise_suffixe));
    const bool demi = replier(c.texte(t, Motifs::anglaise_fraction)) == "half";
    const bool avant = replier(c.texte(t, Motifs::anglaise_sens)) == "to";
    if (!avant)
        return Horaire{heure, demi ? 30 : 15, c.a(Motifs::anglaise_suffixe), c, true};
    // "half to" is not said: read as past.
    if (demi)
        return Horaire{heure, 30, c.a(Motifs::anglaise_suffixe), c, true};
    return Horaire{heure > 23 ? heure : (heure + 23) % 24, 45, c.a(Motifs::anglaise_suffixe), c, true};
}

// Noon or midnight with the word that leads it ("à midi", "at noon", "al
// mediodía"), so that none stays inside the body. The lead is looked for
// just before the word only, which keeps a long text linear; the English "a"
// before them is the article ("a midnight snack").
Horaire midi_ou_minuit(const Motifs& m, std::string_view t, Correspondance c, int heure)
{
    const std::string_view avant = t.substr(0, c.debut());
    std::size_t depart = avant.size() > 12 ? avant.size() - 12 : 0;
    while (depart > 0 && (static_cast<unsigned char>(avant[depart]) & 0xC0) == 0x80)
        --depart;
    const auto mene = m.avant_midi_minuit.chercher(avant, depart);
    if (!mene)
        return Horaire{heure, 0, true, c, false};
    const std::string mot = replier(c.texte(t, 0));
    if ((mot == "noon" || mot == "midnight") && replier(mene->texte(avant, Motifs::mene_midi)) == "a")
        return Horaire{heure, 0, true, c, false};
    c.groupes[0].debut = mene->debut();
    return Horaire{heure, 0, true, c, true};
}

// The first way of writing a time that applies decides, even when its hour or
// minutes are out of range. A bare hour after a lead word is a time in
// Spanish ("a las 10"), or when the sentence names a part of the day.
std::optional<Horaire> chercher_horaire(const Motifs& m, std::string_view t, bool partie_du_jour, bool anglaise)
{
    if (a_un_chiffre(t)) {
        if (const auto c = anglaise ? m.heure_anglaise.chercher(t) : std::nullopt)
            return horaire_anglais(*c, t);
        if (const auto c = m.heure.chercher(t)) {
            const std::string_view separateur = c->texte(t, Motifs::heure_separateur);
            const bool h_apres_l_heure = !separateur.empty() && separateur.front() != ':';
            if (c->a(Motifs::heure_minutes) || c->a(Motifs::heure_suffixe) || h_apres_l_heure ||
                c->a(Motifs::heure_espagnol) || partie_du_jour) {
                Horaire h{avec_suffixe(valeur(c->texte(t, Motifs::heure_heure)), c->texte(t, Motifs::heure_suffixe)),
                          valeur(c->texte(t, Motifs::heure_minutes)), c->a(Motifs::heure_suffixe), *c, true};
                if (!c->a(Motifs::heure_minutes))
                    completer(m, t, h);
                return h;
            }
        }
        if (const auto c = m.heure_nue.chercher(t)) {
            const bool avec_minutes = c->a(Motifs::nue_minutes_h) || c->a(Motifs::nue_minutes_deux_points);
            const std::size_t minutes =
                c->a(Motifs::nue_minutes_h) ? Motifs::nue_minutes_h : Motifs::nue_minutes_deux_points;
            Horaire h{avec_suffixe(valeur(c->texte(t, Motifs::nue_heure)), c->texte(t, Motifs::nue_suffixe)),
                      valeur(c->texte(t, minutes)), c->a(Motifs::nue_suffixe), *c, false};
            if (!avec_minutes)
                completer(m, t, h);
            return h;
        }
    }
    if (const auto c = m.midi.chercher(t))
        return midi_ou_minuit(m, t, *c, 12);
    if (const auto c = m.minuit.chercher(t))
        return midi_ou_minuit(m, t, *c, 0);
    return std::nullopt;
}

struct PartieDuJour {
    int heure;
    // "tonight", "ce matin": today, even once that hour has passed.
    bool aujourd_hui;
};

std::optional<PartieDuJour> lire_partie_du_jour(const Motifs& m, std::string& texte, const Possibles& possibles)
{
    if (!possibles.partie)
        return std::nullopt;
    const auto c = m.partie_du_jour.chercher(texte);
    if (!c)
        return std::nullopt;
    const int heure = heure_de_la_partie(c->texte(texte, 0));
    couper(texte, *c);
    utf8::rogner_espaces(texte);
    return PartieDuJour{heure, c->a(Motifs::partie_aujourd_hui)};
}

// "next" or "el próximo" right before the weekday that begins at `nom`.
// Only the last few characters are searched, which keeps a long text linear.
std::optional<Correspondance::Etendue> qualificatif_devant(const Motifs& m, std::string_view texte, std::size_t nom)
{
    const std::string_view avant = texte.substr(0, nom);
    std::size_t depart = avant.size() > 16 ? avant.size() - 16 : 0;
    while (depart > 0 && (static_cast<unsigned char>(avant[depart]) & 0xC0) == 0x80)
        --depart;
    const auto c = m.avant_jour.chercher(avant, depart);
    if (!c)
        return std::nullopt;
    return Correspondance::Etendue{c->debut(), c->groupes[Motifs::jour_devant].fin};
}

// Day words (tomorrow, a weekday, next week), cut from the text; the day
// they name, or absent when there is none. A qualifier before the weekday
// ("next friday", "el próximo martes") stays, its span in `devant`: it goes
// only with a clock time, so "next friday standup" keeps its "next".
std::optional<chr::sys_days> lire_jour(const Motifs& m, std::string& texte, chr::sys_days aujourd_hui,
                                       const Possibles& possibles, std::optional<Correspondance::Etendue>& devant)
{
    if (couper_toutes(m.apres_demain, texte))
        return aujourd_hui + chr::days{2};
    if (couper_toutes(m.demain, texte))
        return aujourd_hui + chr::days{1};
    const unsigned jour_semaine = chr::weekday{aujourd_hui}.iso_encoding() - 1;
    const chr::sys_days lundi_prochain = aujourd_hui + chr::days{7 - jour_semaine};
    std::optional<chr::sys_days> jour;
    if (const auto c = m.jour_nomme.chercher(texte)) {
        unsigned numero = 0;
        while (!c->a(Motifs::jour_lundi + numero))
            ++numero;
        const unsigned ecart = (numero + 7 - jour_semaine) % 7;
        jour = aujourd_hui + chr::days{ecart == 0 ? 7 : ecart};
        devant = qualificatif_devant(m, texte, c->debut());
        couper(texte, *c);
        utf8::rogner_espaces(texte);
        // "mardi de la semaine prochaine": that weekday of next week.
        if (possibles.semaine && m.semaine_prochaine.trouve(texte))
            jour = lundi_prochain + chr::days{numero};
    }
    if (!possibles.semaine)
        return jour;
    if (const auto c = m.semaine_prochaine.chercher(texte)) {
        if (!jour)
            jour = lundi_prochain;
        devant.reset();
        couper(texte, *c);
        utf8::rogner_espaces(texte);
    }
    return jour;
}

// "next friday at noon": once the clock time is cut, the qualifier left
// before the weekday goes too. A cut before it moved it back by what the text
// lost, the trimmed white space included; one after it left it in place.
void couper_le_qualificatif(std::string& texte, Correspondance::Etendue devant, Correspondance::Etendue coupe,
                            std::size_t perdu)
{
    if (coupe.fin <= devant.debut) {
        devant.debut -= perdu;
        devant.fin -= perdu;
    } else if (coupe.debut < devant.fin) {
        return;
    }
    if (devant.fin <= texte.size())
        texte.erase(devant.debut, devant.fin - devant.debut);
}

// The day of a date without a year: this year's, else the next year that
// has it, once the moment is past (29 February waits for a leap year).
std::optional<chr::sys_days> jour_de_la_date(const DateNommee& date, chr::sys_days aujourd_hui, chr::minutes heure,
                                             Instant local)
{
    if (date.annee)
        return chr::sys_days{*date.annee / date.mois / date.jour};
    chr::year annee = chr::year_month_day{aujourd_hui}.year();
    for (int essais = 0; essais < 10; ++essais, ++annee) {
        const auto ymd = annee / date.mois / date.jour;
        if (annee > chr::year{9999})
            return std::nullopt;
        if (ymd.ok() && Instant{chr::sys_days{ymd} + heure} > local)
            return chr::sys_days{ymd};
    }
    return std::nullopt;
}

// The single letter "a" ending the text: a name or a label ("plan A",
// "groupe A") unless a clock time it led was cut after it.
bool finit_par_la_lettre_a(const Motifs& m, std::string_view texte)
{
    const auto c = m.preposition_finale.chercher(texte);
    if (!c)
        return false;
    const std::string_view mot = c->texte(texte, Motifs::preposition);
    return mot == "a" || mot == "A";
}

// The clock time of the text, cut from it; read on the twelve hours of the
// part of the day when the sentence names one ("ce soir à 8h": 20:00).
// Absent when there is none, or out of range. `a_devant_l_heure` tells
// whether the cut left an "a" ending the text ("comer a mediodía").
// `nue_permise`: "at 8" alone is a clock time, as after a repetition
// ("every day at 8"), where no other number can follow "at".
std::optional<chr::minutes> lire_heure(const Motifs& m, std::string& texte, std::optional<int> partie, bool anglaise,
                                       bool& a_devant_l_heure, bool nue_permise = false,
                                       Correspondance::Etendue* coupe = nullptr)
{
    const auto horaire = chercher_horaire(m, texte, partie.has_value() || nue_permise, anglaise);
    if (!horaire || horaire->heure > 23 || horaire->minute > 59)
        return std::nullopt;
    int h = horaire->heure;
    // "ce soir à 8h", "tonight at 8": the evening's eight.
    if (partie && *partie != MATIN && !horaire->suffixe && h >= 1 && h <= 11)
        h += 12;
    const std::string_view apres = std::string_view{texte}.substr(horaire->texte.fin());
    a_devant_l_heure = !horaire->mene && apres.find_first_not_of(ponctuation) == std::string_view::npos &&
                       finit_par_la_lettre_a(m, std::string_view{texte}.substr(0, horaire->texte.debut()));
    couper(texte, horaire->texte);
    utf8::rogner_espaces(texte);
    if (coupe)
        *coupe = horaire->texte.groupes[0];
    return chr::hours{h} + chr::minutes{horaire->minute};
}

// A date, a part of the day, day words, then the clock time, read in the
// local time of one fixed offset; what is understood is cut out of the text.
std::optional<Instant> lire_jour_et_heure(const Motifs& m, std::string& texte, Instant now, chr::seconds decalage,
                                          const Possibles& possibles, bool& a_devant_l_heure)
{
    const Instant local = now + decalage;
    const chr::sys_days aujourd_hui = chr::floor<chr::days>(local);
    // Kept to undo the cuts when a date turns out to have no day left to fall on.
    std::string avant;
    std::optional<DateNommee> date;
    if (const auto c = possibles.date() ? m.date.chercher(texte) : std::nullopt) {
        date = lire_date(*c, texte);
        if (date) {
            avant = texte;
            couper(texte, *c);
            utf8::rogner_espaces(texte);
        }
    }
    const auto partie = lire_partie_du_jour(m, texte, possibles);
    std::optional<Correspondance::Etendue> devant;
    const auto jour_dit = date ? std::nullopt : lire_jour(m, texte, aujourd_hui, possibles, devant);

    chr::minutes heure{};
    const std::size_t taille = texte.size();
    Correspondance::Etendue coupe;
    // "ce soir à minuit": the midnight that ends the evening, not the one
    // that began its day.
    bool fin_de_soiree = false;
    if (const auto horloge = lire_heure(m, texte, partie ? std::optional{partie->heure} : std::nullopt,
                                        possibles.anglaise, a_devant_l_heure, false, &coupe)) {
        heure = *horloge;
        fin_de_soiree = partie && partie->heure != MATIN && heure == chr::minutes{0};
        if (devant)
            couper_le_qualificatif(texte, *devant, coupe, taille - texte.size());
    } else if (partie) {
        heure = chr::hours{partie->heure};
    } else if (date || jour_dit) {
        heure = chr::hours{9};
    } else {
        return std::nullopt;
    }

    if (date) {
        const auto jour = jour_de_la_date(*date, aujourd_hui, heure, local);
        if (!jour) {
            texte = avant;
            a_devant_l_heure = false;
            return std::nullopt;
        }
        return Instant{*jour + heure} - decalage;
    }
    Instant cible = (jour_dit ? *jour_dit : aujourd_hui) + heure;
    if (fin_de_soiree)
        cible += chr::days{1};
    if (!jour_dit && cible <= local) {
        // "tonight" said once the evening has begun: now, not tomorrow.
        if (partie && partie->aujourd_hui)
            return now;
        cible += chr::days{1};
    }
    return cible - decalage;
}

// The clock time or part of the day said with a delay in whole days, cut
// from the text: that day at that time. Absent, with the text as it was, when
// there is none or the moment would lie beyond what a due time holds.
std::optional<Instant> lire_heure_du_delai(const Motifs& m, std::string& texte, Instant now, chr::seconds decalage,
                                           std::int64_t jours, const Possibles& possibles, bool& a_devant_l_heure)
{
    const std::string avant = texte;
    const auto partie = lire_partie_du_jour(m, texte, possibles);
    chr::minutes heure{};
    if (const auto horloge = lire_heure(m, texte, partie ? std::optional{partie->heure} : std::nullopt,
                                        possibles.anglaise, a_devant_l_heure)) {
        heure = *horloge;
    } else if (partie) {
        heure = chr::hours{partie->heure};
    } else {
        return std::nullopt;
    }
    const chr::sys_days aujourd_hui = chr::floor<chr::days>(now + decalage);
    const Instant cible = Instant{aujourd_hui + chr::days{jours} + heure} - decalage;
    if (cible > plus_tard) {
        texte = avant;
        a_devant_l_heure = false;
        return std::nullopt;
    }
    return cible;
}

// A leading "a" still before the word it led in the sentence: the English
// article ("A team meeting tomorrow"), not the "à" of a time that was cut.
bool article_de_la_phrase(std::string_view texte, std::size_t fin_preposition, std::string_view phrase)
{
    if (!texte.starts_with("a ") && !texte.starts_with("A "))
        return false;
    const auto fin_mot = texte.find(' ', fin_preposition);
    const auto debut = texte.substr(0, fin_mot);
    // "a la tienda": the Spanish preposition.
    std::string mot{debut.substr(std::min(fin_preposition, debut.size()))};
    std::transform(mot.begin(), mot.end(), mot.begin(), [](unsigned char c) { return std::tolower(c); });
    if (mot == "la" || mot == "las")
        return false;
    return fin_preposition < texte.size() && phrase.starts_with(debut) &&
           (phrase.size() == debut.size() || phrase[debut.size()] == ' ');
}

void nettoyer(const Motifs& m, std::string& texte, std::string_view phrase, bool a_devant_l_heure = false)
{
    if (const auto c = m.ouvertures.chercher(texte))
        texte.erase(0, c->fin());
    utf8::rogner_caracteres(texte, ponctuation);
    if (const auto c = m.preposition_finale.chercher(texte);
        c && (a_devant_l_heure || !finit_par_la_lettre_a(m, texte)))
        texte.erase(c->debut());
    if (const auto c = m.preposition_initiale.chercher(texte); c && !article_de_la_phrase(texte, c->fin(), phrase))
        texte.erase(0, c->fin());
    utf8::reduire_espaces(texte);
    utf8::rogner_caracteres(texte, ponctuation);
    if (texte.empty())
        texte.assign(phrase);
}

// A sentence whose repetition is read whole: the body without it, its rule,
// and the rule's first occurrence after now. The rule keeps the wall clock
// of the system's time zone, so its days are read on that clock too.
std::optional<Analyse> analyser_repetition(const Motifs& m, std::string_view entree, Instant now,
                                           const Possibles& possibles)
{
    std::string texte{entree};
    const auto repetition = lire_repetition(m, texte, possibles);
    if (!repetition)
        return std::nullopt;
    const auto dite = lire_partie_du_jour(m, texte, possibles);
    const auto partie = dite ? std::optional{dite->heure} : repetition->heure;
    bool a_devant_l_heure = false;
    const auto horloge = lire_heure(m, texte, partie, possibles.anglaise, a_devant_l_heure, true);
    if (reste_temporel(m, texte))
        return std::nullopt;
    const chr::minutes heure = horloge ? *horloge : chr::hours{partie.value_or(MATIN)};

    const Instant local = now + decalage_systeme(now);
    std::optional<chr::sys_days> dernier_jour;
    if (repetition->fin) {
        dernier_jour = jour_de_la_date(*repetition->fin, chr::floor<chr::days>(local), 23h + 59min, local);
        if (!dernier_jour)
            return std::nullopt;
    }
    const auto premiere = repetition->premiere_apres(now, heure, dernier_jour);
    if (!premiere)
        return std::nullopt;
    Analyse resultat{std::move(texte), premiere, repetition->regle(heure, dernier_jour)};
    nettoyer(m, resultat.body, entree, a_devant_l_heure);
    return resultat;
}

} // namespace

Analyse analyser(std::string_view phrase, Instant now, std::optional<std::chrono::seconds> decalage)
{
    const Motifs& m = Motifs::instance();
    std::string copie;
    const std::string_view entree = utf8::sans_espaces_autour(en_utf8_valide(phrase, copie));

    Analyse resultat{std::string{entree}, std::nullopt, std::nullopt};
    std::string& texte = resultat.body;
    const auto possibles = Possibles::de(texte);
    if (possibles.repetition || possibles.semaine) {
        if (auto lue = analyser_repetition(m, entree, now, possibles))
            return std::move(*lue);
        // A repetition not read whole: no one moment, so no due time at all.
        if (possibles.repetition && m.repetition.trouve(texte)) {
            nettoyer(m, texte, entree);
            return resultat;
        }
    }
    bool par_delai = false;
    bool a_devant_l_heure = false;
    const chr::seconds decalage_lu = decalage ? *decalage : decalage_systeme(now);
    if (const auto c = possibles.delai ? m.duree.chercher(texte) : std::nullopt) {
        const auto reste = now <= plus_tard ? chr::floor<chr::seconds>(plus_tard - now) : chr::seconds{0};
        if (const auto delai = lire_delai(*c, texte, reste)) {
            resultat.due_at = now + delai->duree;
            texte.erase(delai->debut, delai->fin - delai->debut);
            utf8::rogner_espaces(texte);
            par_delai = true;
            // "dans 3 jours à 14h": the clock time sets the hour of that day.
            if (delai->jours > 0)
                if (const auto jour_et_heure =
                        lire_heure_du_delai(m, texte, now, decalage_lu, delai->jours, possibles, a_devant_l_heure))
                    resultat.due_at = jour_et_heure;
        }
    }
    // With a delay, day words stay in the body.
    if (!par_delai)
        resultat.due_at = lire_jour_et_heure(m, texte, now, decalage_lu, possibles, a_devant_l_heure);
    nettoyer(m, texte, entree, a_devant_l_heure);
    return resultat;
}

bool contient_indice_temporel(std::string_view texte)
{
    std::string copie;
    return Motifs::instance().indice_temporel.trouve(en_utf8_valide(texte, copie));
}

bool contient_indice_temporel(const std::optional<std::string>& texte)
{
    return texte && contient_indice_temporel(std::string_view{*texte});
}

std::optional<Instant> rattraper_le_passe(std::optional<Instant> due_at, std::string_view phrase, Instant now)
{
    if (!due_at || *due_at > now - 2min)
        return due_at;
    std::string copie;
    const chr::microseconds pas =
        Motifs::instance().jour_semaine.trouve(en_utf8_valide(phrase, copie)) ? chr::days{7} : chr::days{1};
    // The fewest whole steps that bring the due time past `now`.
    const std::int64_t pas_entiers = (now - *due_at) / pas + 1;
    return *due_at + pas_entiers * pas;
}

std::optional<chr::minutes> lire_horaire(std::string_view texte)
{
    std::string copie;
    const std::string_view t = utf8::sans_espaces_autour(en_utf8_valide(texte, copie));
    const auto h = chercher_horaire(Motifs::instance(), t, false, true);
    // The clock time must be the whole text: "2pm", not "call at 2pm".
    if (!h || h->texte.debut() != 0 || h->texte.fin() != t.size() || h->heure > 23 || h->minute > 59)
        return std::nullopt;
    return chr::hours{h->heure} + chr::minutes{h->minute};
}

} // namespace zeltra
