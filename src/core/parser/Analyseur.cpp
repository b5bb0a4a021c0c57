#include "core/parser/Analyseur.h"

#include "core/parser/Motifs.h"
#include "core/texte/TexteUtf8.h"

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
    std::tm local{};
    if (localtime_r(&secondes, &local) == nullptr)
        return 0s;
    return chr::seconds{local.tm_gmtoff};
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

std::optional<Instant> echeance_du_delai(std::string_view nombre, std::string_view unite, Instant now)
{
    const char initiale = unite.front();
    const chr::microseconds pas = (initiale == 'm' || initiale == 'M')   ? chr::microseconds{1min}
                                  : (initiale == 'h' || initiale == 'H') ? chr::microseconds{1h}
                                                                         : chr::microseconds{24h};
    if (now > plus_tard)
        return std::nullopt;
    const std::int64_t maximum = (plus_tard - now) / pas;
    std::int64_t n = 0;
    for (const char c : nombre) {
        n = n * 10 + (c - '0');
        if (n > maximum)
            return std::nullopt;
    }
    return now + n * pas;
}

struct Horaire {
    int heure = 0;
    int minute = 0;
    Correspondance texte;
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

// The first way of writing a time that applies decides, even when its hour or
// minutes are out of range.
std::optional<Horaire> chercher_horaire(const Motifs& m, std::string_view t)
{
    if (a_un_chiffre(t)) {
        if (const auto c = m.heure.chercher(t)) {
            const std::string_view separateur = c->texte(t, Motifs::heure_separateur);
            const bool h_apres_l_heure = !separateur.empty() && separateur.front() != ':';
            if (c->a(Motifs::heure_minutes) || c->a(Motifs::heure_suffixe) || h_apres_l_heure) {
                return Horaire{
                    avec_suffixe(valeur(c->texte(t, Motifs::heure_heure)), c->texte(t, Motifs::heure_suffixe)),
                    valeur(c->texte(t, Motifs::heure_minutes)), *c};
            }
        }
        if (const auto c = m.heure_nue.chercher(t)) {
            const std::size_t minutes =
                c->a(Motifs::nue_minutes_h) ? Motifs::nue_minutes_h : Motifs::nue_minutes_deux_points;
            return Horaire{avec_suffixe(valeur(c->texte(t, Motifs::nue_heure)), c->texte(t, Motifs::nue_suffixe)),
                           valeur(c->texte(t, minutes)), *c};
        }
    }
    if (const auto c = m.midi.chercher(t))
        return Horaire{12, 0, *c};
    if (const auto c = m.minuit.chercher(t))
        return Horaire{0, 0, *c};
    return std::nullopt;
}

// Day words, then the clock time, read in the local time of one fixed offset;
// what is understood is cut out of the text.
std::optional<Instant> lire_jour_et_heure(const Motifs& m, std::string& texte, Instant now, chr::seconds decalage)
{
    const Instant local = now + decalage;
    chr::sys_days jour = chr::floor<chr::days>(local);
    bool autre_jour = true;
    if (couper_toutes(m.apres_demain, texte)) {
        jour += chr::days{2};
    } else if (couper_toutes(m.demain, texte)) {
        jour += chr::days{1};
    } else if (const auto c = m.jour_nomme.chercher(texte)) {
        std::size_t numero = 0;
        while (!c->a(Motifs::jour_lundi + numero))
            ++numero;
        const unsigned aujourd_hui = chr::weekday{jour}.iso_encoding() - 1;
        const unsigned ecart = (numero + 7 - aujourd_hui) % 7;
        jour += chr::days{ecart == 0 ? 7 : ecart};
        couper(texte, *c);
        utf8::rogner_espaces(texte);
    } else {
        autre_jour = false;
    }

    const auto horaire = chercher_horaire(m, texte);
    if (horaire && horaire->heure <= 23 && horaire->minute <= 59) {
        Instant cible = jour + chr::hours{horaire->heure} + chr::minutes{horaire->minute};
        if (!autre_jour && cible <= local)
            cible += chr::days{1};
        couper(texte, horaire->texte);
        utf8::rogner_espaces(texte);
        return cible - decalage;
    }
    if (autre_jour)
        return Instant{jour + 9h} - decalage;
    return std::nullopt;
}

void nettoyer(const Motifs& m, std::string& texte, std::string_view phrase)
{
    if (const auto c = m.ouvertures.chercher(texte))
        texte.erase(0, c->fin());
    utf8::rogner_caracteres(texte, ponctuation);
    if (const auto c = m.preposition_finale.chercher(texte))
        texte.erase(c->debut());
    if (const auto c = m.preposition_initiale.chercher(texte))
        texte.erase(0, c->fin());
    utf8::reduire_espaces(texte);
    utf8::rogner_caracteres(texte, ponctuation);
    if (texte.empty())
        texte.assign(phrase);
}

} // namespace

Analyse analyser(std::string_view phrase, Instant now, std::optional<std::chrono::seconds> decalage)
{
    const Motifs& m = Motifs::instance();
    std::string copie;
    const std::string_view entree = utf8::sans_espaces_autour(en_utf8_valide(phrase, copie));

    Analyse resultat{std::string{entree}, std::nullopt};
    std::string& texte = resultat.body;
    bool par_delai = false;
    if (a_un_chiffre(texte)) {
        if (const auto c = m.duree.chercher(texte)) {
            resultat.due_at =
                echeance_du_delai(c->texte(texte, Motifs::duree_nombre), c->texte(texte, Motifs::duree_unite), now);
            if (resultat.due_at) {
                couper(texte, *c);
                utf8::rogner_espaces(texte);
                par_delai = true;
            }
        }
    }
    // With a delay, day words and clock times stay in the body.
    if (!par_delai)
        resultat.due_at = lire_jour_et_heure(m, texte, now, decalage ? *decalage : decalage_systeme(now));
    nettoyer(m, texte, entree);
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

} // namespace zeltra
