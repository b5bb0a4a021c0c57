// Feeds arbitrary bytes to the sentence parser and to the ISO time reader.
// Besides crashes and sanitizer reports, it stops on a broken promise: a body
// that is not valid UTF-8, a body that is empty for a sentence that is not
// blank, a due time in the past (unless a year is written), a rule whose first
// occurrence the repetition rules put elsewhere, an ISO time that does not read back, or a
// form the parser skipped while its pattern was there.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "core/parser/Analyseur.h"
#include "core/parser/Motifs.h"
#include "core/parser/Possibles.h"
#include "core/record/Temps.h"
#include "core/recurrence/RegleRecurrence.h"
#include "core/texte/TexteUtf8.h"
#include "support/RegleSansPas.h"

#include <pcre2.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

using namespace zeltra;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace
{

void echec(const char* promesse, std::string_view entree)
{
    std::fprintf(stderr, "promesse rompue : %s (%zu octets)\n", promesse, entree.size());
    std::abort();
}

// PCRE2's own UTF-8 check, independent of the parser's.
bool utf8_selon_pcre2(std::string_view texte)
{
    struct Liberation {
        void operator()(pcre2_code* c) const { pcre2_code_free(c); }
        void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
    };
    static const std::unique_ptr<pcre2_code, Liberation> vide = [] {
        int erreur = 0;
        PCRE2_SIZE position = 0;
        return std::unique_ptr<pcre2_code, Liberation>(
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(""), 0, PCRE2_UTF, &erreur, &position, nullptr));
    }();
    const std::unique_ptr<pcre2_match_data, Liberation> donnees(pcre2_match_data_create(1, nullptr));
    const int rc =
        pcre2_match(vide.get(), reinterpret_cast<PCRE2_SPTR>(texte.data()), texte.size(), 0, 0, donnees.get(), nullptr);
    return rc >= 0;
}

// Chooses `now` and the offset from the bytes without taking any away from
// the sentence, so the starting corpus holds plain sentences.
std::uint64_t empreinte(std::string_view entree)
{
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : entree)
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

// A date with a year may lie in the past, as written.
bool annee_ecrite(std::string_view texte)
{
    int suite = 0;
    for (const char c : texte) {
        suite = (c >= '0' && c <= '9') ? suite + 1 : 0;
        if (suite == 4)
            return true;
    }
    return false;
}

// The parser searches a rarer form's pattern only when the sentence has one
// of its words: where the pattern matches, the word must have been seen.
void verifier_possibles(std::string_view entree)
{
    const std::string valide = utf8::assaini(entree);
    const std::string_view t = utf8::sans_espaces_autour(valide);
    const auto p = Possibles::de(t);
    const Motifs& m = Motifs::instance();
    if (m.repetition.trouve(t) && !p.repetition)
        echec("répétition vue", entree);
    if (m.duree.trouve(t) && !p.delai)
        echec("délai vu", entree);
    if (m.date.trouve(t) && !p.date())
        echec("date vue", entree);
    if (m.partie_du_jour.trouve(t) && !p.partie)
        echec("partie du jour vue", entree);
    if (m.semaine_prochaine.trouve(t) && !p.semaine)
        echec("semaine prochaine vue", entree);
    if (m.heure_anglaise.trouve(t) && !p.anglaise)
        echec("heure à l'anglaise vue", entree);
    const bool repetition_possible = p.repetition || p.semaine;
    for (const Motif* motif :
         {&m.repetition_rang, &m.repetition_quantieme, &m.repetition_jours, &m.repetition_ouvree, &m.repetition_unite})
        if (motif->trouve(t) && !repetition_possible)
            echec("forme de répétition vue", entree);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string_view entree(reinterpret_cast<const char*>(donnees), taille);
    const std::uint64_t h = empreinte(entree);

    // Any minute from 2000 to about 2100, any offset from -14:00 to +14:00.
    const Instant now = Instant{sys_days{year{2000} / 1 / 1}} + minutes{h % (100ULL * 366 * 24 * 60)};
    const seconds decalage = minutes{static_cast<std::int64_t>((h >> 32) % (28 * 60 + 1)) - 14 * 60};

    const Analyse a = analyser(entree, now, decalage);
    if (!utf8_selon_pcre2(a.body))
        echec("corps en UTF-8 valide", entree);
    const bool blanc = utf8::sans_espaces_autour(utf8::assaini(entree)).empty();
    if (a.body.empty() != blanc)
        echec("corps vide seulement pour une phrase blanche", entree);
    if (a.due_at && *a.due_at < now && !annee_ecrite(entree))
        echec("échéance jamais dans le passé", entree);
    // A rule read is one the repetition rules keep as written, and its first
    // occurrence the one they give from now by single steps.
    if (a.recurrence) {
        const Instant debut = floor<minutes>(now) + 1min;
        if (!a.due_at || *a.due_at <= now || RegleRecurrence::lire(*a.recurrence, *a.due_at).texte() != *a.recurrence ||
            RegleRecurrence::lire(zeltra::test::regle_sans_pas(*a.recurrence), debut).premiere(debut) != a.due_at)
            echec("règle et première occurrence d'accord", entree);
    }
    verifier_possibles(entree);

    const bool indice = contient_indice_temporel(entree);
    static_cast<void>(indice);

    const Instant plus_tard = now + days{(h >> 16) % 4000};
    const auto rattrape = rattraper_le_passe(a.due_at, entree, plus_tard);
    if (rattrape.has_value() != a.due_at.has_value() || (rattrape && *rattrape <= plus_tard - 2min))
        echec("échéance rattrapée après maintenant", entree);

    if (const auto lu = depuis_iso(entree)) {
        const auto annee = year_month_day{floor<days>(*lu)}.year();
        if (annee >= year{0} && annee <= year{9999} && depuis_iso(iso(*lu)) != floor<seconds>(*lu))
            echec("un instant ISO se relit", entree);
    }
    return 0;
}
