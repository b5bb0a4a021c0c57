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

// Numbers written in words, one to sixty; their value is read apart.
#define MOT_NOMBRE                                                                                                     \
    "(?:une?|uno|una|one|an?|deux|two|dos|trois|three|tres|quatre|four|cuatro|cinq|five|cinco|six|seis|sept|seven"     \
    "|siete|huit|eight|ocho|neuf|nine|nueve|dix|ten|diez|onze|eleven|once|douze|twelve|doce|treize|thirteen|trece"     \
    "|quatorze|fourteen|catorce|quinze|fifteen|quince|seize|sixteen|diecis[eé]is|seventeen|diecisiete|eighteen"       \
    "|dieciocho|nineteen|diecinueve|vingt|twenty|veinte|veinti(?:[uú]n[oa]?|d[oó]s|tr[eé]s|cuatro|cinco|s[eé]is"   \
    "|siete|ocho|nueve)|trente|thirty|treinta|quarante|forty|cuarenta|cinquante|fifty|cincuenta|soixante|sixty"        \
    "|sesenta)"
#define NOMBRE "(?:[0-9]++|" MOT_NOMBRE "(?:(?:-|" ESP "++)(?:(?:et|y)(?:-|" ESP "++))?" MOT_NOMBRE ")?)"
#define UNITE                                                                                                          \
    "(?:secondes?|seconds?|segundos?|secs?|s|minutes?|minutos?|mins?|heures?|hours?|horas?|hrs?|hs|h|jours?|js|j"      \
    "|days?|d[ií]as?|semaines?|semanas?|weeks?)"
#define APOSTROPHE "['’]"

constexpr const char* duree =
    DEBUT_MOT "(?:dans|in|en|dentro de)" ESP "++(?:"
              // A fraction of an hour on its own.
              "((?:(?:une?|a)" ESP "++)?demie?(?:-|" ESP "++)heure|half" ESP "++an?" ESP "++hour|(?:a" ESP
              "++)?half" ESP "++hour|(?:una" ESP "++)?media" ESP "++hora|(?:un" ESP "++)?quart" ESP "++d" APOSTROPHE ESP
              "*+heure|(?:a" ESP "++)?quarter" ESP "++(?:of" ESP "++an" ESP "++)?hour|(?:un" ESP "++)?cuarto" ESP
              "++de" ESP "++hora|trois" ESP "++quarts" ESP "++d" APOSTROPHE ESP "*+heure|three" ESP "++quarters" ESP
              "++of" ESP "++an" ESP "++hour|tres" ESP "++cuartos" ESP "++de" ESP "++hora|hora" ESP "++y" ESP "++media)"
              // A number and its unit, then a half or a quarter of it, or a smaller unit.
              "|(" NOMBRE ")" ESP "*+(" UNITE ")"
              "(?:" ESP "++(?:et|and|y)" ESP "++(demie?|a half|medi[oa]|quart|a quarter|cuarto)"
              "|" ESP "*+(?:(?:et|and|y)" ESP "++)?(" NOMBRE ")(?:" ESP "*+(" UNITE "))?)?"
              ")" FIN_MOT;

constexpr const char* apres_demain =
    DEBUT_MOT "(?:après-demain|après demain|apres-demain|apres demain|pasado mañana"
              "|pasado manana|(?:the" ESP "++)?day" ESP "++after" ESP "++tomorrow)" FIN_MOT;

constexpr const char* demain = DEBUT_MOT "(?:demain|tomorrow|mañana|manana)" FIN_MOT;

constexpr const char* jour_nomme =
    DEBUT_MOT "(?:(?:le|el|on)" ESP "++)?"
              "(?:(lundi|monday|lunes)|(mardi|tuesday|martes)|(mercredi|wednesday|miércoles|miercoles)"
              "|(jeudi|thursday|jueves)|(vendredi|friday|viernes)|(samedi|saturday|sábado|sabado)"
              "|(dimanche|sunday|domingo))"
              "(?:" ESP "++(prochain|qui vient|next|próximo|proximo|que viene))?" FIN_MOT;

// Searched in the few characters before a weekday: "next friday", "el
// próximo martes". Apart from `jour_nomme`, which every sentence runs.
constexpr const char* avant_jour = DEBUT_MOT "((?:(?:on|el)" ESP "++)?(?:next|pr[óo]ximo))" ESP "++\\z";

// White space before an optional part belongs to that part, so a match never
// ends on white space.
constexpr const char* heure = DEBUT_MOT "(?:à|a|vers|at|around|(a las|a la))" ESP "*+([0-9]{1,2})"
                                        "(?:" ESP "*+([h:])(?:" ESP "*+([0-9]{2}))?)?"
                                        "(?:" ESP "*+(am|pm|h))?" FIN_MOT;

constexpr const char* heure_anglaise = DEBUT_MOT "(?:(?:at|around)" ESP "++)?(?:a" ESP "++)?(half|quarter)" ESP
                                                 "++(past|to)" ESP "++([0-9]{1,2})(?:" ESP "*+(am|pm))?" FIN_MOT;

// Searched right where a clock time without minutes ends.
constexpr const char* complement_heure =
    "\\G" ESP "++(et demie?|et quart|moins le quart|moins quart|y media|y cuarto|menos cuarto)" FIN_MOT;

constexpr const char* heure_nue =
    DEBUT_MOT "([0-9]{1,2})" ESP "*+(?:(h)(?:" ESP "*+([0-9]{2}))?|:([0-9]{2})|(am|pm))" FIN_MOT;

#define MOIS                                                                                                           \
    "(?:janvier|janv|f[ée]vrier|f[ée]vr|mars|avril|avr|mai|juin|juillet|juil|ao[uû]t|septembre|octobre|novembre"    \
    "|d[ée]cembre|january|february|march|april|may|june|july|august|september|october|november|december|jan|feb|mar"  \
    "|apr|jun|jul|aug|sept|sep|oct|nov|dec|enero|febrero|marzo|abril|mayo|junio|julio|agosto|septiembre|setiembre"     \
    "|octubre|noviembre|diciembre)"
#define JOUR_AVANT_DATE "(?:(?:" NOMS_JOURS "),?" ESP "++)?"

// Groups 1-3: ISO year, month, day. Groups 4-6: day, month, year. Groups
// 7-9: month, day, year (English).
constexpr const char* date = DEBUT_MOT
    "(?:([0-9]{4})-([0-9]{2})-([0-9]{2})"
    "|(?:(?:le|el|the|on)" ESP "++)?" JOUR_AVANT_DATE "(?:the" ESP "++)?([0-9]{1,2}|premier|primero)"
    "(?:er|st|nd|rd|th|º|°)?" ESP "++(?:(?:de|of)" ESP "++)?(" MOIS ")\\.?(?:,?" ESP "++(?:del?" ESP "++)?([0-9]{4}))?"
    "|(?:on" ESP "++)?" JOUR_AVANT_DATE "(" MOIS ")\\.?" ESP "++(?:the" ESP "++)?([0-9]{1,2})"
    "(?:st|nd|rd|th)?(?:,?" ESP "++([0-9]{4}))?"
    ")" FIN_MOT;

// Group 1: today named with its part (tonight); group 2: a part of the
// day; group 3: the same in Spanish, where "mañana" alone is tomorrow.
constexpr const char* partie_du_jour =
    DEBUT_MOT "(?:(ce" ESP "++soir|ce" ESP "++matin|cet" ESP "++apr[èe]s[- ]midi|tonight|this" ESP
              "++(?:morning|afternoon|evening)|esta" ESP "++(?:mañana|manana|tarde|noche))"
              "|(?:(?:le|du|at|in" ESP "++the|dans" ESP "++la|en)" ESP "++|(?:de" ESP "++)?l" APOSTROPHE ")?"
              "(matin[ée]e|matinee|matin|morning|apr[èe]s[- ]midi|afternoon|soir[ée]e|soiree|soir|evening|night)"
              "|(?:por|de|en)" ESP "++la" ESP "++(mañana|manana|tarde|noche))" FIN_MOT;

constexpr const char* semaine_prochaine = DEBUT_MOT
    "(?:(?:de|of)" ESP "++)?(?:(?:la" ESP "++)?semaine" ESP "++(?:prochaine|qui" ESP "++vient)|next" ESP "++week"
    "|(?:la" ESP "++)?semana" ESP "++(?:que" ESP "++viene|pr[óo]xima)|(?:la" ESP "++)?pr[óo]xima" ESP
    "++semana)" FIN_MOT;

// "every monday", "tous les 2 jours", "cada semana": not a one-off moment.
constexpr const char* repetition =
    DEBUT_MOT "(?:tous" ESP "++les|toutes" ESP "++les|chaque|every|each|todos" ESP "++los|todas" ESP "++las|cada)" ESP
              "++(?:(?:" NOMBRE "|other)" ESP "++)?"
              "(?:(?:" NOMS_JOURS ")(?:e?s)?|jours?|days?|d[ií]as?|semaines?|weeks?|semanas?|mois|months?|mes(?:es)?"
              "|ann[ée]es?|ans?|years?|a[ñn]os?|matins?|mornings?|soirs?|evenings?|nights?|noches?|tardes?|mañanas?"
              "|heures?|hours?|horas?|minutes?|minutos?|week-?ends?|fin" ESP "++de" ESP "++semana)" FIN_MOT;

// The forms of a repetition that the parser reads into a rule; `repetition`
// above only tells that there is one.
#define CHAQUE "(?:tous" ESP "++les|toutes" ESP "++les|chaque|every|each|todos" ESP "++los|todas" ESP "++las|cada)"
#define JOUR_PLURIEL "(?:" NOMS_JOURS ")(?:e?s)?" FIN_MOT
// "lundis et jeudis", "monday, wednesday and friday", "lunes y los jueves".
#define LISTE_JOURS                                                                                                    \
    JOUR_PLURIEL "(?:(?:" ESP "*+," ESP "*+(?:(?:et|and|y)" ESP "++)?|" ESP "++(?:et|and|y|&)" ESP                     \
                 "++)(?:(?:les|the|los|" CHAQUE ")" ESP "++)?" JOUR_PLURIEL ")*+"
#define RANG                                                                                                               \
    "(premi(?:er|ère|ere)|1(?:er|re|ère|ere|st|º|°)|deuxi[èe]me|2(?:e|ème|eme|nd|º|°)|seconde?|troisi[èe]me"      \
    "|3(?:e|ème|eme|rd|º|°)|quatri[èe]me|4(?:e|ème|eme|th|º|°)|derni(?:er|ère|ere)|first|second|third|fourth|last" \
    "|primer|primero|segundo|tercer|tercero|cuarto|[úu]ltimo)"
#define DE_CHAQUE_MOIS "(?:de|of)" ESP "++(?:" CHAQUE "|tous" ESP "++les)" ESP "++(?:mois|month|mes)" FIN_MOT
#define DU_MOIS "(?:du|of" ESP "++the|del|de)" ESP "++(?:mois|month|mes)" FIN_MOT
#define QUANTIEME "([0-9]{1,2}|premier|first|primero|" MOT_NOMBRE ")(?:er|st|nd|rd|th|º|°|e)?"
#define UNITE_REPETEE                                                                                                  \
    "(?:jours?|days?|d[ií]as?|semaines?|weeks?|semanas?|mois|months?|mes(?:es)?|ans|ann[ée]es?|years?|a[ñn]os?"     \
    "|matins?|matin[ée]es?|mornings?|ma[ñn]anas?|apr[èe]s[- ]midis?|afternoons?|tardes?|soirs?|soir[ée]es?"        \
    "|evenings?|nights?|nuits?|noches?)"

// "le premier lundi de chaque mois", "every last friday of the month".
constexpr const char* repetition_rang = DEBUT_MOT
    "(?|(?:(?:le|la|the|el|on(?:" ESP "++the)?)" ESP "++)?" RANG ESP "++(" JOUR_PLURIEL ")" ESP "++" DE_CHAQUE_MOIS
    "|" CHAQUE ESP "++" RANG "s?" ESP "++(" JOUR_PLURIEL ")" ESP "++(?:" DU_MOIS "|" DE_CHAQUE_MOIS "))";

// "le 15 de chaque mois", "tous les 15 du mois", "every month on the 15th",
// "el último día de cada mes".
constexpr const char* repetition_quantieme = DEBUT_MOT
    "(?|(?:(?:le|the|el|on(?:" ESP "++the)?)" ESP "++)?(?:(?:d[ií]a|jour)" ESP "++)?" QUANTIEME ESP "++" DE_CHAQUE_MOIS
    "|" CHAQUE ESP "++(?:d[ií]as?" ESP "++)?" QUANTIEME ESP "++(?:" DU_MOIS "|" DE_CHAQUE_MOIS ")"
    "|" CHAQUE ESP "++(?:mois|month|mes),?" ESP "++(?:le|on" ESP "++the|the|el|on)" ESP "++(?:d[ií]a" ESP
    "++)?" QUANTIEME FIN_MOT "|(?:(?:le|the|el)" ESP "++)?(derni(?:er|ère|ere)|last|[úu]ltimo)" ESP
    "++(?:jour|day|d[ií]a)" ESP "++" DE_CHAQUE_MOIS "|" CHAQUE ESP "++(derni(?:er|ère|ere)|last|[úu]ltimo)s?" ESP
    "++(?:jours?|days?|d[ií]as?)" ESP "++" DU_MOIS ")";

// "tous les lundis et jeudis", "every other monday", "un lundi sur deux".
constexpr const char* repetition_jours =
    DEBUT_MOT "(?:" CHAQUE ESP "++(?:(" NOMBRE "|other|autre)" ESP "++)?(" LISTE_JOURS ")|une?" ESP "++(" JOUR_PLURIEL
              ")" ESP "++sur" ESP "++(" NOMBRE ")" FIN_MOT ")";

// Monday to Friday: "en semaine", "every weekday", "los días laborables".
constexpr const char* repetition_ouvree =
    DEBUT_MOT "(?:(?:" CHAQUE "|les|los|on|en)" ESP "++(?:weekdays?|jours?" ESP "++ouvr(?:ables?|[ée]s?)|d[ií]as?" ESP
              "++(?:laborables?|h[áa]biles?))|en" ESP "++semaine|entre" ESP "++semana)" FIN_MOT;

// "tous les 3 jours", "every other week", "une semaine sur deux", "de
// chaque année", "todas las mañanas".
constexpr const char* repetition_unite =
    DEBUT_MOT "(?:(?:de|of)" ESP "++)?(?:" CHAQUE ESP "++(?:(" NOMBRE "|other|autre)" ESP "++)?(" UNITE_REPETEE
              ")(?!-)|une?" ESP "++(" UNITE_REPETEE ")" ESP "++sur" ESP "++(" NOMBRE "))" FIN_MOT;

// Followed by a date: the last day of the series.
constexpr const char* repetition_fin = DEBUT_MOT "(?:jusqu" APOSTROPHE "?(?:au|à|a)|until|till|through|hasta)" ESP "*+";

constexpr const char* repetition_nombre = DEBUT_MOT "(" NOMBRE ")" ESP "*+(?:fois|times|veces)" FIN_MOT;

constexpr const char* nom_de_jour = DEBUT_MOT JOUR_PLURIEL;

// What a sentence must not keep once its repetition is read: words of time
// or of another repetition, an end or an exception left unread, a clock time
// or a day of the month not understood.
constexpr const char* reste_de_repetition = DEBUT_MOT
    "(?:" JOUR_PLURIEL "|(?:jours?|days?|d[ií]as?|semaines?|weeks?|semanas?|mois|months?|meses|ans"
    "|ann[ée]es?|years?|a[ñn]os?|heures?|hours?|horas?|minutes?|minutos?|demain|tomorrow|ma[ñn]ana"
    "|aujourd|today|hoy|prochaine?|next|pr[óo]xim[oa]|derni(?:er|ère|ere)|last|[úu]ltim[oa]|sauf"
    "|except[ée]?|excepto|hormis|salvo|menos|jusqu|until|till|hasta|fois|times|veces|other|autre|otro"
    "|tous|toutes|chaque|every|each|todos|todas|cada|midi|noon|mediod[ií]a|minuit|midnight|medianoche"
    "|matin[ée]?e?|morning|soir[ée]?e?|evening|nights?|nuits?|noches?|tardes?|apr[èe]s[- ]midi|afternoon"
    "|week-?ends?|weekdays?|laborables?|ouvr(?:ables?|[ée]s?)|fin" ESP "++de" ESP "++semana)" FIN_MOT "|[0-9]{1,2}" ESP
    "*+(?:h|am|pm|:[0-9])|(?:à|a|at|vers|around|a" ESP "++las?)" ESP "++[0-9]{1,2}" FIN_MOT "|(?:le|the|el|on)" ESP
    "++[0-9]{1,2}(?:er|st|nd|rd|th|º|°|e)?" FIN_MOT "|[0-9]{1,2}(?:st|nd|rd|th)" FIN_MOT ")";

constexpr const char* midi = DEBUT_MOT "(?:midi|noon|mediodía|mediodia)" FIN_MOT;

constexpr const char* minuit = DEBUT_MOT "(?:minuit|midnight|medianoche)" FIN_MOT;

// Searched in the few characters before noon or midnight.
constexpr const char* avant_midi_minuit = DEBUT_MOT "(à|a|vers|at|around|al)" ESP "++\\z";

constexpr const char* ouvertures =
    "^" ESP "*+(?:rappelle-moi" APRES_RAPPELLE "|rappelle moi" APRES_RAPPELLE "|pense à" ESP "++"
    "|remind me" ESP "++(?:to" ESP "++)?"
    "|recuérdame" ESP "++(?:que" ESP "++)?"
    "|recuerdame" ESP "++(?:que" ESP "++)?"
    "|(?:rappel|note|reminder|nota|recordatorio)" ESP "*+:" ESP "*+)";

// A match can only begin where a run of white space begins: a start inside
// the run finds nothing new and would cost quadratic time.
constexpr const char* preposition_finale = "(?<!" ESP ")" ESP "++(à|a|au|vers|at|around|a las|a la|de|del)" ESP "*+\\z";

constexpr const char* preposition_initiale = "^(?:à|a|au|vers|at|around|a las|a la)" ESP "++";

constexpr const char* indice_temporel =
    DEBUT_MOT "(?:[0-9]{1,2}" ESP "*+[h:]|[0-9]{1,2}" ESP "*+(?:am|pm)|[0-9]{1,2}/[0-9]{1,2}"
              "|dans|in|en|dentro|demain|tomorrow|mañana|manana|aujourd|today|hoy"
              "|ce soir|tonight|esta noche|matin|morning|midi|noon|après-midi|après midi|afternoon|soir|evening"
              "|nuit|night|" NOMS_JOURS "|semaine|week|semana|mois|month|mes" FIN_MOT "|prochain|next|próximo|proximo"
              "|janvier|février|fevrier|mars|avril|mai|juin|juillet|août|aout|septembre|octobre|novembre"
              "|décembre|decembre|january|february|march|april|june|july|august|september|october|november"
              "|december|enero|febrero|marzo|abril|mayo|junio|julio|agosto|septiembre|setiembre|octubre|noviembre"
              "|diciembre|(?:jan|feb|mar|apr|jun|jul|aug|sept?|oct|nov|dec)" FIN_MOT "|tarde|noche|a" ESP "++las?" ESP
              "++[0-9]|half" ESP "++past|quarter" ESP "++(?:past|to)|[0-9]{4}-[0-9]{2}-[0-9]{2})";

constexpr const char* jour_semaine = DEBUT_MOT "(?:" NOMS_JOURS ")" FIN_MOT;

#undef ESP
#undef DEBUT_MOT
#undef FIN_MOT
#undef NOMS_JOURS
#undef APRES_RAPPELLE
#undef MOT_NOMBRE
#undef NOMBRE
#undef UNITE
#undef APOSTROPHE
#undef MOIS
#undef JOUR_AVANT_DATE
#undef CHAQUE
#undef JOUR_PLURIEL
#undef LISTE_JOURS
#undef RANG
#undef DE_CHAQUE_MOIS
#undef DU_MOIS
#undef QUANTIEME
#undef UNITE_REPETEE

} // namespace sources

Motifs::Motifs()
    : duree(sources::duree), apres_demain(sources::apres_demain), demain(sources::demain),
      jour_nomme(sources::jour_nomme), avant_jour(sources::avant_jour), heure(sources::heure),
      heure_anglaise(sources::heure_anglaise), complement_heure(sources::complement_heure),
      heure_nue(sources::heure_nue), date(sources::date), partie_du_jour(sources::partie_du_jour),
      semaine_prochaine(sources::semaine_prochaine), repetition(sources::repetition),
      repetition_rang(sources::repetition_rang), repetition_quantieme(sources::repetition_quantieme),
      repetition_jours(sources::repetition_jours), repetition_ouvree(sources::repetition_ouvree),
      repetition_unite(sources::repetition_unite), repetition_fin(sources::repetition_fin),
      repetition_nombre(sources::repetition_nombre), nom_de_jour(sources::nom_de_jour),
      reste_de_repetition(sources::reste_de_repetition), midi(sources::midi), minuit(sources::minuit),
      avant_midi_minuit(sources::avant_midi_minuit), ouvertures(sources::ouvertures),
      preposition_finale(sources::preposition_finale), preposition_initiale(sources::preposition_initiale),
      indice_temporel(sources::indice_temporel), jour_semaine(sources::jour_semaine)
{
}

const Motifs& Motifs::instance()
{
    static const Motifs motifs;
    return motifs;
}

} // namespace zeltra
