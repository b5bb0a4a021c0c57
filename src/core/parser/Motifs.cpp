#include "core/parser/Motifs.h"

namespace zeltra
{

namespace sources
{

// The patterns are literals, assembled by the compiler, so no global string
// waits on static initialisation order.

// Unicode White_Space: PCRE2's \s with UCP lacks only U+0085.
#define ESP R"([\s\x{85}])"
// A word is a run of letters, digits and underscores (\w with UCP).
#define DEBUT_MOT R"((?<!\w))"
#define FIN_MOT R"((?!\w))"
#define NOMS_JOURS                                                                                                     \
    "lundi|monday|lunes|mardi|tuesday|martes|mercredi|wednesday|miércoles|miercoles|jeudi|thursday|jueves"            \
    "|vendredi|friday|viernes|samedi|saturday|sábado|sabado|dimanche|sunday|domingo"
#define APRES_RAPPELLE ESP "++(?:de" ESP "++|d')?"

// Possessive quantifiers stand wherever the next item cannot begin with what
// they consume: the same matches, without backtracking over long runs.

constexpr const char* duree = DEBUT_MOT "(?:dans|in|en|dentro de)" ESP "++([0-9]++)" ESP
                                        "*+(min|mins|minute|minutes|minuto|minutos|h|hs|heure|heures|hour|hours|hora"
                                        "|horas|j|js|jour|jours|day|days|dia|dias|día|días)" FIN_MOT;

constexpr const char* apres_demain = DEBUT_MOT "(?:après-demain|après demain|apres-demain|apres demain"
                                               "|day after tomorrow|pasado mañana|pasado manana)" FIN_MOT;

constexpr const char* demain = DEBUT_MOT "(?:demain|tomorrow|mañana|manana)" FIN_MOT;

constexpr const char* jour_nomme =
    DEBUT_MOT "(?:(?:le|el|on)" ESP "++)?"
              "(?:(lundi|monday|lunes)|(mardi|tuesday|martes)|(mercredi|wednesday|miércoles|miercoles)"
              "|(jeudi|thursday|jueves)|(vendredi|friday|viernes)|(samedi|saturday|sábado|sabado)"
              "|(dimanche|sunday|domingo))"
              "(?:" ESP "++(prochain|qui vient|next|próximo|proximo|que viene))?" FIN_MOT;

// White space before an optional part belongs to that part, so a match never
// ends on white space.
constexpr const char* heure = DEBUT_MOT "(?:à|a|vers|at|around|a las|a la)" ESP "*+([0-9]{1,2})"
                                        "(?:" ESP "*+([h:])(?:" ESP "*+([0-9]{2}))?)?"
                                        "(?:" ESP "*+(am|pm|h))?" FIN_MOT;

constexpr const char* heure_nue =
    DEBUT_MOT "([0-9]{1,2})" ESP "*+(?:(h)(?:" ESP "*+([0-9]{2}))?|:([0-9]{2})|(am|pm))" FIN_MOT;

constexpr const char* midi = DEBUT_MOT "(?:midi|noon|mediodía|mediodia)" FIN_MOT;

constexpr const char* minuit = DEBUT_MOT "(?:minuit|midnight|medianoche)" FIN_MOT;

constexpr const char* ouvertures =
    "^" ESP "*+(?:rappelle-moi" APRES_RAPPELLE "|rappelle moi" APRES_RAPPELLE "|pense à" ESP "++"
    "|remind me" ESP "++(?:to" ESP "++)?"
    "|recuérdame" ESP "++(?:que" ESP "++)?"
    "|recuerdame" ESP "++(?:que" ESP "++)?"
    "|(?:rappel|note|reminder|nota|recordatorio)" ESP "*+:" ESP "*+)";

// A match can only begin where a run of white space begins: a start inside
// the run finds nothing new and would cost quadratic time.
constexpr const char* preposition_finale =
    "(?<!" ESP ")" ESP "++(?:à|a|au|vers|at|around|a las|a la|de|del)" ESP "*+\\z";

constexpr const char* preposition_initiale = "^(?:à|a|au|vers|at|around|a las|a la)" ESP "++";

constexpr const char* indice_temporel =
    DEBUT_MOT "(?:[0-9]{1,2}" ESP "*+[h:]|[0-9]{1,2}" ESP "*+(?:am|pm)|[0-9]{1,2}/[0-9]{1,2}"
              "|dans|in|en|dentro|demain|tomorrow|mañana|manana|aujourd|today|hoy"
              "|ce soir|tonight|esta noche|matin|morning|midi|noon|après-midi|après midi|afternoon|soir|evening"
              "|nuit|night|" NOMS_JOURS "|semaine|week|semana|mois|month|mes" FIN_MOT "|prochain|next|próximo|proximo"
              "|janvier|février|fevrier|mars|avril|mai|juin|juillet|août|aout|septembre|octobre|novembre"
              "|décembre|decembre|january|february|march|april|june|july|august|september|october|november"
              "|december)";

constexpr const char* jour_semaine = DEBUT_MOT "(?:" NOMS_JOURS ")" FIN_MOT;

#undef ESP
#undef DEBUT_MOT
#undef FIN_MOT
#undef NOMS_JOURS
#undef APRES_RAPPELLE

} // namespace sources

Motifs::Motifs()
    : duree(sources::duree), apres_demain(sources::apres_demain), demain(sources::demain),
      jour_nomme(sources::jour_nomme), heure(sources::heure), heure_nue(sources::heure_nue), midi(sources::midi),
      minuit(sources::minuit), ouvertures(sources::ouvertures), preposition_finale(sources::preposition_finale),
      preposition_initiale(sources::preposition_initiale), indice_temporel(sources::indice_temporel),
      jour_semaine(sources::jour_semaine)
{
}

const Motifs& Motifs::instance()
{
    static const Motifs motifs;
    return motifs;
}

} // namespace zeltra
