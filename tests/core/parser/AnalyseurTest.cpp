/*
 * Exercises analyser(), which splits a reminder sentence in French, English or Spanish into a body
 * and an optional due time, given the current instant and a UTC offset. Most tests hand a table of
 * sentences to verifier, which calls analyser for each row and compares the body and the due time
 * with expected instants built from local date-times. The remaining tests call analyser directly
 * for huge delays, malformed bytes, very long input, the system time zone and concurrent callers.
 * The time zone test changes the process-wide TZ variable and puts it back at its end, so nothing
 * that depends on local time may run beside it.
 */
#include "core/parser/Analyseur.h"
#include "CasAnalyse.h"
#include "support/Environnement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

using namespace zeltra;
using namespace std::chrono;
using namespace std::chrono_literals;

namespace
{

using test::janvier;
using test::local;
using test::texte;
constexpr auto plus_une = test::PLUS_UNE;
// An Instant is in UTC, so this value is really 13:00 UTC and means 14:00 on a Wednesday only
// together with plus_une. MERCREDI_14H is not a constant expression, but as an inline variable
// defined earlier in this translation unit it is initialized before this copy.
const Instant mercredi_14h = test::MERCREDI_14H;
using test::verifier;

} // namespace

TEST(Analyseur, ReadsTheReferenceSentences)
{
    // Two defaults run through this table. A clock time without a day is its next occurrence: at
    // 14:00, "à 9h" has passed and gives the 16th, while "15:30" is still ahead and stays on the
    // 15th. A day without a clock time gets 09:00, as "lundi prochain" does on the 20th. A bare
    // number after "at" is no clock time, so "at 5" stays in the body, whereas "à 25h" is refused
    // for its range.
    verifier(
        {
            {"Rappelle-moi d'appeler Jean dans 10 min", "appeler Jean", janvier(15, 14, 10)},
            // Only the straight apostrophe belongs to the opening.
            {"Rappelle-moi d’appeler Jean dans 10 min", "d’appeler Jean", janvier(15, 14, 10)},
            {"Appeler Jean demain à 15h", "Appeler Jean", janvier(16, 15)},
            {"demain à 15h réunion", "réunion", janvier(16, 15)},
            {"Réunion vendredi 9h", "Réunion", janvier(17, 9)},
            {"lundi prochain dentiste", "dentiste", janvier(20, 9)},
            {"mercredi 16h piscine", "piscine", janvier(22, 16)},
            {"après-demain acheter du pain", "acheter du pain", janvier(17, 9)},
            {"pense à sortir les poubelles à 20h30", "sortir les poubelles", janvier(15, 20, 30)},
            {"Réunion à 9h", "Réunion", janvier(16, 9)},
            {"rdv dentiste 15:30", "rdv dentiste", janvier(15, 15, 30)},
            {"midi déjeuner", "déjeuner", janvier(16, 12)},
            {"minuit sortie", "sortie", janvier(16, 0)},
            {"Acheter câble réseau", "Acheter câble réseau", std::nullopt},
            {"Note : acheter du lait", "acheter du lait", std::nullopt},
            {"Envoyer le rapport à 15 heures", "Envoyer le rapport à 15 heures", std::nullopt},
            {"Appeler Jean dans 2 jours à 15h", "Appeler Jean", janvier(17, 15)},
            {"Appeler Jean aujourd'hui à 15h", "Appeler Jean aujourd'hui", janvier(15, 15)},
            {"demain fête à 25h", "fête à 25h", janvier(16, 9)},
            {"à 25h fête", "25h fête", std::nullopt},
            {"remind me to call mom in 2 hours", "call mom", janvier(15, 16)},
            {"tomorrow at 3pm dentist", "dentist", janvier(16, 15)},
            {"meeting at 12am", "meeting", janvier(16, 0)},
            {"call the bank at noon", "call the bank", janvier(16, 12)},
            {"next friday standup", "next standup", janvier(17, 9)},
            {"on monday at 10:30 team meeting", "team meeting", janvier(20, 10, 30)},
            {"team meeting at 5", "team meeting at 5", std::nullopt},
            {"dentist 7pm", "dentist", janvier(15, 19)},
            {"Reminder: pay rent on sunday", "pay rent", janvier(19, 9)},
            {"recuérdame llamar a Juan mañana a las 15h", "llamar a Juan", janvier(16, 15)},
            {"en 10 minutos sacar la pizza", "sacar la pizza", janvier(15, 14, 10)},
            {"el viernes que viene dentista", "dentista", janvier(17, 9)},
            {"pasado mañana a las 9:30 reunión", "reunión", janvier(17, 9, 30)},
            {"in 1 day renew", "renew", janvier(16, 14)},
            {"  \t ", "", std::nullopt},
        },
        mercredi_14h, plus_une);
}

TEST(Analyseur, DelaysKeepTheSecondsOfNowAndEveryUnit)
{
    // The odd seconds and milliseconds make a rounded delay visible: ten minutes from here must be
    // 14:10:17.250, not 14:10:00.
    const Instant now = mercredi_14h + 17s + 250ms;
    // Days in a delay are plain multiples of 24 hours, so "in 2 days" equals now + 48h and keeps
    // the time of day. A zero delay is still a delay: "dans 0 min" gives now itself, not an empty
    // due time.
    verifier(
        {
            {"dans 90 minutes tarte", "tarte", now + 90min},
            {"dans 3 h four", "four", now + 3h},
            {"in 2 days call", "call", now + 48h},
            {"dentro de 1 hora salir", "salir", now + 1h},
            {"dentro de 5 días pagar", "pagar", now + days{5}},
            {"dans 4j courrier", "courrier", now + days{4}},
            {"dans 0 min thé", "thé", now},
            {"DANS 10 MIN appeler", "appeler", now + 10min},
            // A delay is only read after its lead word and before a unit ending a word.
            {"appeler dans10 min", "appeler dans10 min", std::nullopt},
            {"appeler dans 10 minutage", "appeler dans 10 minutage", std::nullopt},
        },
        now, plus_une);
}

TEST(Analyseur, DelayBeyondWhatAnIsoYearHoldsIsNotADelay)
{
    // The day word still counts, and the delay stays in the body.
    const Analyse a = analyser("demain dans 99999999999999999999999 jours", mercredi_14h, plus_une);
    // Only "demain" is cut. Had the oversized delay been accepted, its words would have left the
    // body as well.
    EXPECT_EQ(a.body, "dans 99999999999999999999999 jours");
    EXPECT_EQ(a.due_at, janvier(16, 9));

    // Counted from 15 January 2025, 2912793 days lead to 31 December 9999, the last day whose year
    // has four digits. One day more is 1 January 10000, which the last check expects to be
    // refused.
    const Analyse proche = analyser("dans 2912793 jours fin", mercredi_14h, plus_une);
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined
    // behaviour when it is empty.
    ASSERT_TRUE(proche.due_at.has_value());
    EXPECT_EQ(iso(*proche.due_at).substr(0, 4), "9999");
    EXPECT_EQ(analyser("dans 2912794 jours fin", mercredi_14h, plus_une).due_at, std::nullopt);
}

// The current weekday is never today: "miércoles" said on Wednesday the 15th gives the 22nd, seven
// days ahead. A qualifier after the name is cut but adds no week, so "jeudi qui vient" is still
// the 16th, tomorrow. The qualifier must end at a word boundary, which is why "prochainement"
// stays whole.
TEST(Analyseur, NamedWeekdayIsOneToSevenDaysAhead)
{
    // On Wednesday 15 January, each name and article form of the three languages.
    verifier(
        {
            {"lundi x", "x", janvier(20, 9)},
            {"le mardi x", "x", janvier(21, 9)},
            {"miércoles x", "x", janvier(22, 9)},
            {"el miercoles x", "x", janvier(22, 9)},
            {"Wednesday x", "x", janvier(22, 9)},
            {"jeudi x", "x", janvier(16, 9)},
            {"thursday next x", "x", janvier(16, 9)},
            {"jeudi qui vient x", "x", janvier(16, 9)},
            {"jueves próximo x", "x", janvier(16, 9)},
            {"viernes proximo x", "x", janvier(17, 9)},
            {"SÁBADO x", "x", janvier(18, 9)},
            {"sabado x", "x", janvier(18, 9)},
            {"on saturday x", "x", janvier(18, 9)},
            {"dimanche x", "x", janvier(19, 9)},
            {"domingo x", "x", janvier(19, 9)},
            // Only the first weekday counts; a name inside a longer word is no weekday.
            {"lundi ou mardi x", "ou mardi x", janvier(20, 9)},
            {"lundis x", "lundis x", std::nullopt},
            {"vendredi prochainement x", "prochainement x", janvier(17, 9)},
        },
        mercredi_14h, plus_une);
}

TEST(Analyseur, DayWordsWinInTheirOrderAndAreAllCut)
{
    // "après demain" has to win over the "demain" it contains, or the result would be the 16th
    // with "après" left in the body. Repeats of the winning word are cut too, as in "demain,
    // demain !", but a different day word stays: "après demain ou demain x" leaves "ou demain x".
    // A day word also beats a weekday, so "demain vendredi" is the 16th and "vendredi" remains.
    verifier(
        {
            {"demain, demain ! x", "! x", janvier(16, 9)},
            {"après demain ou demain x", "ou demain x", janvier(17, 9)},
            {"apres-demain x", "x", janvier(17, 9)},
            {"day after tomorrow x", "x", janvier(17, 9)},
            {"pasado manana x", "x", janvier(17, 9)},
            {"manana x", "x", janvier(16, 9)},
            {"demain vendredi x", "vendredi x", janvier(16, 9)},
            {"demainx", "demainx", std::nullopt},
        },
        mercredi_14h, plus_une);
}

TEST(Analyseur, ClockTimesAtTheirLimits)
{
    // On the twelve-hour clock 12am is 0:00 and 12pm is 12:00, while an hour already above twelve
    // is kept, so "13 PM" is 13:00. In "at 5 then 18h" the 5 has no minutes, suffix or h, so 18h
    // is the time; the leading "at" then goes as a preposition and "5 then" is left. "demain midi"
    // is all time words, so the body falls back to the whole sentence.
    verifier(
        {
            {"x 0h", "x", janvier(16, 0)},
            {"x 00:00", "x", janvier(16, 0)},
            {"x 23h59", "x", janvier(15, 23, 59)},
            {"x 14h", "x", janvier(16, 14)}, // exactly now is not later than now
            {"x 14h01", "x", janvier(15, 14, 1)},
            {"x 9 h 05", "x", janvier(16, 9, 5)},
            {"x 12pm", "x", janvier(16, 12)},
            {"x 0am", "x", janvier(16, 0)},
            {"demain x 13 PM", "x", janvier(16, 13)},
            {"x 12am", "x", janvier(16, 0)},
            {"x à 9 am", "x", janvier(16, 9)},
            {"x vers 16h", "x", janvier(15, 16)},
            {"x around 4 pm", "x", janvier(15, 16)},
            {"x a la 1h", "x", janvier(16, 1)},
            {"x à 16:", "x à 16", std::nullopt},
            // Out of range: the time decides, is not used, and stays.
            {"x 24h", "x 24h", std::nullopt},
            {"x 9h60", "x 9h60", std::nullopt},
            {"demain x 24h", "x 24h", janvier(16, 9)},
            {"demain x 9h60", "x 9h60", janvier(16, 9)},
            {"demain x 23h59", "x", janvier(16, 23, 59)},
            {"vendredi x à 24:00", "x à 24:00", janvier(17, 9)},
            // A time after a lead word needs minutes, a suffix or an h; else the bare form is looked for.
            {"at 5 then 18h", "5 then", janvier(15, 18)},
            {"x 123h", "x 123h", std::nullopt},
            {"demain midi", "demain midi", janvier(16, 12)},
            {"midi ou minuit", "ou minuit", janvier(16, 12)},
            {"medianoche fiesta", "fiesta", janvier(16, 0)},
            {"mediodía comida", "comida", janvier(16, 12)},
        },
        mercredi_14h, plus_une);
}

TEST(Analyseur, DaysAndHoursFollowTheLocalDateOfTheGivenOffset)
{
    // 03:00 UTC on Wednesday is still Tuesday 22:00 at -05:00.
    constexpr seconds moins_cinq{-5h};
    // The UTC date here is already the 15th, so taking "demain" from it would give the 16th. From
    // the local Tuesday, "mercredi" is one day ahead and "mardi" a full week, the 21st. 23h is
    // still to come on the 14th, but 21h has passed and moves to the 15th.
    verifier(
        {
            {"demain 9h x", "x", local(2025, 1, 15, 9, 0, moins_cinq)},
            {"x à 23h", "x", local(2025, 1, 14, 23, 0, moins_cinq)},
            {"x à 21h", "x", local(2025, 1, 15, 21, 0, moins_cinq)},
            {"mercredi x", "x", local(2025, 1, 15, 9, 0, moins_cinq)},
            {"mardi x", "x", local(2025, 1, 21, 9, 0, moins_cinq)},
        },
        local(2025, 1, 14, 22, 0, moins_cinq), moins_cinq);

    // 13:00 UTC is 18:30 at +05:30.
    constexpr seconds plus_cinq_trente{5h + 30min};
    // The same instant is passed with another offset, so the "14h" in its name no longer applies.
    // At 18:30 local time, 18h has passed and 18h45 has not. The half hour also shows that offsets
    // are not cut to whole hours.
    verifier(
        {
            {"x 18h", "x", local(2025, 1, 16, 18, 0, plus_cinq_trente)},
            {"x 18h45", "x", local(2025, 1, 15, 18, 45, plus_cinq_trente)},
            {"tomorrow 7am x", "x", local(2025, 1, 16, 7, 0, plus_cinq_trente)},
            {"in 30 min x", "x", local(2025, 1, 15, 19, 0, plus_cinq_trente)},
        },
        mercredi_14h, plus_cinq_trente);
}

TEST(Analyseur, LateInTheEveningTodayIsStillToday)
{
    // Half an hour before local midnight, with the UTC date still the same, so the day changes
    // below come from the sentence and not from the offset.
    const Instant soir = janvier(15, 23, 30);
    // "minuit" is the 0:00 that comes next, thirty minutes away and dated the 16th. A delay
    // crosses the date by itself: 23:30 plus 45 minutes is 0:15 on the 16th.
    verifier(
        {
            {"x à 23h45", "x", janvier(15, 23, 45)},
            {"x à 23h", "x", janvier(16, 23)},
            {"x minuit", "x", janvier(16, 0)},
            {"demain x", "x", janvier(16, 9)},
            {"jeudi x", "x", janvier(16, 9)},
            {"dans 45 min x", "x", janvier(16, 0, 15)},
        },
        soir, plus_une);
}

TEST(Analyseur, CrossesMonthAndYearEnds)
{
    // At 10:00 with this offset it is 08:00 UTC on the same date, so these rows test calendar
    // arithmetic alone. From Tuesday 31 December, "lundi" is six days ahead, 6 January.
    constexpr seconds plus_deux{2h};
    // Tuesday 31 December 2024.
    verifier(
        {
            {"demain 8h x", "x", local(2025, 1, 1, 8, 0, plus_deux)},
            {"après-demain x", "x", local(2025, 1, 2, 9, 0, plus_deux)},
            {"lundi x", "x", local(2025, 1, 6, 9, 0, plus_deux)},
            {"x 9h", "x", local(2025, 1, 1, 9, 0, plus_deux)},
        },
        local(2024, 12, 31, 10, 0, plus_deux), plus_deux);
    // Wednesday 28 February 2024, a leap year, then 2025, which is not one.
    verifier({{"après-demain x", "x", local(2024, 3, 1, 9, 0, plus_deux)},
              {"demain x", "x", local(2024, 2, 29, 9, 0, plus_deux)}},
             local(2024, 2, 28, 10, 0, plus_deux), plus_deux);
    // The same day and month as the table above, but 28 February is the last of its month here, so
    // one day ahead is already 1 March.
    verifier({{"demain x", "x", local(2025, 3, 1, 9, 0, plus_deux)}}, local(2025, 2, 28, 10, 0, plus_deux), plus_deux);
}

TEST(Analyseur, StripsTheOpeningsAndPrepositionsOfTheThreeLanguages)
{
    // The cuts happen in a fixed order: the opening, the time words, one preposition at the end,
    // then one at the start. "au garage demain vers" becomes "au garage vers", then "au garage",
    // then "garage". The white space rule keeps "demander" from losing its "de", and it also keeps
    // a preposition that is the only word left, as "à demain" shows.
    verifier(
        {
            {"rappelle moi de payer demain", "payer", janvier(16, 9)},
            {"Rappelle-moi   de   payer", "payer", std::nullopt},
            {"rappelle-moi demander", "demander", std::nullopt},
            {"  rappel: courses", "courses", std::nullopt},
            {"pense à la clé", "la clé", std::nullopt},
            {"Remind me buy milk", "buy milk", std::nullopt},
            {"reminder : buy milk", "buy milk", std::nullopt},
            {"recuerdame que compre pan", "compre pan", std::nullopt},
            {"Recuérdame comprar pan", "comprar pan", std::nullopt},
            {"nota: pan", "pan", std::nullopt},
            {"recordatorio :pan", "pan", std::nullopt},
            // Only at the very start, and only one opening.
            {"alors rappelle-moi de x", "alors rappelle-moi de x", std::nullopt},
            {"note: note: x", "note: x", std::nullopt},
            // One preposition at the end, then one at the start.
            {"au garage demain vers", "garage", janvier(16, 9)},
            {"passer chez Paul demain a las", "passer chez Paul", janvier(16, 9)},
            {"llamar a la tienda del", "llamar a la tienda", std::nullopt},
            {"a la tienda", "la tienda", std::nullopt},
            {"around the corner at", "the corner", std::nullopt},
            {"de de", "de", std::nullopt},
            // Nothing left: the body is the sentence.
            {"rappel: demain", "rappel: demain", janvier(16, 9)},
            {"à 15h", "à 15h", janvier(15, 15)},
            // Prepositions go only with white space on their other side.
            {"à demain", "à", janvier(16, 9)},
            {"Rappelle-moi de ", "de", std::nullopt},
            {"- ; : ,", "- ; : ,", std::nullopt},
        },
        mercredi_14h, plus_une);
}

TEST(Analyseur, TheLetterAGoesOnlyWhenItLedTheClockTime)
{
    // The letter is judged by what stands next to it. In "grupo A a las 10" the second "a" belongs
    // to the time and is cut, while the first is part of a name and stays. "a call with Ann at
    // 5pm" keeps its article although a time was cut, because that time did not directly follow
    // it; "A 15h appeler Marc" loses the letter because it did.
    verifier(
        {
            // A name or a label, whatever was understood after it.
            {"ring test A", "ring test A", std::nullopt},
            {"appeler le groupe A", "appeler le groupe A", std::nullopt},
            {"prendre la vitamine a", "prendre la vitamine a", std::nullopt},
            {"ring test A tomorrow", "ring test A", janvier(16, 9)},
            {"appeler le groupe A demain à 15h", "appeler le groupe A", janvier(16, 15)},
            {"llamar al grupo A a las 10", "llamar al grupo A", janvier(16, 10)},
            {"plan A at noon", "plan A", janvier(16, 12)},
            // The lead word of a time the patterns take without it.
            {"comer a mediodía", "comer", janvier(16, 12)},
            {"cenar mañana a medianoche.", "cenar", janvier(16, 0)},
            {"déjeuner a midi", "déjeuner", janvier(16, 12)},
            {"llamar a Ana a mediodía", "llamar a Ana", janvier(16, 12)},
            {"llamar a Ana mañana", "llamar a Ana", janvier(16, 9)},
            // Leading the sentence: the English article, unless a cut time followed it.
            {"A team meeting tomorrow", "A team meeting", janvier(16, 9)},
            {"a call with Ann at 5pm", "a call with Ann", janvier(15, 17)},
            {"A 15h appeler Marc", "appeler Marc", janvier(15, 15)},
            {"a las 10 llamar a Juan", "llamar a Juan", janvier(16, 10)},
        },
        mercredi_14h, plus_une);
}

TEST(Analyseur, IgnoresLetterCaseAccentsIncludedAndKeepsTheBodyAsTyped)
{
    // Case folding must cover À, É and Ñ as well as ASCII, or "MAÑANA" and "MIÉRCOLES" would be
    // missed. Folding serves the matching alone: "D'Écrire" loses its "D'" and keeps the capital
    // É.
    verifier(
        {
            {"DEMAIN À 15H RÉUNION", "RÉUNION", janvier(16, 15)},
            {"MAÑANA a LAS 8H Cena", "Cena", janvier(16, 8)},
            {"APRÈS-DEMAIN Tâche", "Tâche", janvier(17, 9)},
            {"MIÉRCOLES Próximo Gym", "Gym", janvier(22, 9)},
            {"Dans 5 MIN Thé", "Thé", janvier(15, 14, 5)},
            {"RAPPELLE-MOI D'Écrire", "Écrire", std::nullopt},
        },
        mercredi_14h, plus_une);
}

TEST(Analyseur, CollapsesWhiteSpaceRunsOnly)
{
    // A run of several white space characters becomes one space, but a single one is left as
    // typed, so the lone tab in "x\ty" and the no-break space after "acheter" survive. The
    // sentence's own ends are trimmed of Unicode white space too; the em space after "demain" was
    // not at an end before the cut and stays.
    verifier(
        {
            {"acheter\u00a0du  \t pain demain", "acheter\u00a0du pain", janvier(16, 9)},
            {"\u3000demain x\u0085", "x", janvier(16, 9)},
            {"demain\u2003x", "\u2003x", janvier(16, 9)},
            {"x\ty", "x\ty", std::nullopt},
            // Any Unicode white space separates the words of the patterns.
            {"rappelle-moi\u00a0de\u2003x dans\u202f10\u2009min", "x", janvier(15, 14, 10)},
            {"x\u3000à\u00a09\u00a0h\u00a030\u0085pm", "x", janvier(15, 21, 30)},
        },
        mercredi_14h, plus_une);
}

TEST(Analyseur, AnyInputGivesAResult)
{
    // The ill-formed parts are, in order: a lead byte without its continuation, a lone Latin-1
    // byte, an encoded surrogate, a value above U+10FFFF and a sequence cut short by the end of
    // the text. The four bytes before the last one are a valid emoji.
    const std::string invalide = "demain \xC3\x28 caf\xE9 \xED\xA0\x80 \xF4\x90\x80\x80 \xF0\x9F\x98\x80 \xE2\x82";
    const Analyse a = analyser(invalide, mercredi_14h, plus_une);
    // EF BF BD is U+FFFD in UTF-8. The surrogate yields three of them and the out-of-range value
    // four, one per byte, while the sequence cut short at the end yields a single one. The "("
    // after the broken lead byte is kept as a character of its own.
    EXPECT_EQ(a.body, "\xEF\xBF\xBD( caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
                      "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD \xF0\x9F\x98\x80 \xEF\xBF\xBD");
    EXPECT_EQ(a.due_at, janvier(16, 9));

    // The explicit length carries the embedded NUL along; built from the bare literal, the string
    // would end after "x". The minus one leaves out the literal's terminator. The nine bytes
    // expected below are x, NUL, y, 01, 1B and the four characters "[31m".
    const std::string controles{"x\0y\x01\x1b[31m demain", sizeof("x\0y\x01\x1b[31m demain") - 1};
    EXPECT_EQ(analyser(controles, mercredi_14h, plus_une).body, std::string("x\0y\x01\x1b[31m", 9));

    EXPECT_EQ(analyser("", mercredi_14h, plus_une), (Analyse{"", std::nullopt, std::nullopt}));

    // Long texts, including those that make naive patterns backtrack.
    const std::vector<std::string> longs = {
        std::string(100'000, ' '),
        "x" + std::string(100'000, ' ') + "y",
        "à 9" + std::string(100'000, ' ') + "x",
        "dans " + std::string(100'000, '9') + "x",
        std::string(50'000, 'a') + " demain",
    };
    for (const auto& texte : longs) {
        const Analyse r = analyser(texte, mercredi_14h, plus_une);
        // The body may be empty only for the text made wholly of spaces; for the others, losing
        // the whole sentence would be a failure. Just the first twenty bytes are printed, so a
        // failure does not dump 100,000 characters.
        EXPECT_EQ(r.body.empty(), texte.find_first_not_of(' ') == std::string::npos) << texte.substr(0, 20);
    }
    std::string repete;
    for (int i = 0; i < 5'000; ++i)
        repete += "dans 1 j demain à 9h lundi midi ";
    // The first delay, with the first clock time on its day.
    const Analyse r = analyser(repete, mercredi_14h, plus_une);
    EXPECT_EQ(r.due_at, janvier(16, 9));
    // Sizes are in bytes, so "à 9h " counts six. Each repetition is 33 bytes, 165,000 in total;
    // minus 9 for the first delay, 6 for the first clock time and 1 for the trimmed final space,
    // 164,984 remain. Later delays, times and day words all stay.
    EXPECT_EQ(r.body.size(),
              repete.size() - std::string_view("dans 1 j ").size() - std::string_view("à 9h ").size() - 1);
}

TEST(Analyseur, WithoutAnOffsetUsesTheSystemOffsetInForceAtNow)
{
    const char* ancien = std::getenv("TZ");
    // Copied before TZ is changed, because the text getenv points to may be overwritten by that
    // change. The pointer later serves only to tell an unset variable from an empty one.
    const std::string sauvegarde = ancien ? ancien : "";
    // Central European time; summer time starts on Sunday 30 March 2025.
    zeltra::test::fixer_fuseau("CET-1CEST,M3.5.0,M10.5.0/3");

    const Instant hiver = janvier(15, 14);
    // In winter the system offset must equal an explicit 1h, and the whole results are compared.
    // In July the same sentence must use 2h.
    EXPECT_EQ(analyser("réunion demain 10h", hiver), analyser("réunion demain 10h", hiver, 1h));
    const Instant ete = local(2025, 7, 1, 14, 0, 2h);
    EXPECT_EQ(analyser("réunion demain 10h", ete).due_at, local(2025, 7, 2, 10, 0, 2h));
    // Saturday before the change: Monday is computed with Saturday's offset.
    // Windows's C library takes no change date from TZ (wine's has its own).
    const Instant samedi = local(2025, 3, 29, 12, 0, 1h);
    if (!zeltra::test::SOUS_WINDOWS) {
        // At Saturday's +01:00, 9h on Monday is 08:00 UTC, which a clock already on summer time
        // shows as 10:00.
        EXPECT_EQ(analyser("lundi 9h x", samedi).due_at, local(2025, 3, 31, 9, 0, 1h));
    }

    // The checks above are EXPECTs, which do not leave the function on failure, so this
    // restoration is still reached. An ASSERT placed before it could skip it and leave the altered
    // zone to the tests that follow.
    if (ancien)
        zeltra::test::definir_variable("TZ", sauvegarde.c_str());
    else
        zeltra::test::retirer_variable("TZ");
    ::tzset();
}

TEST(Analyseur, ThreadsShareThePatterns)
{
    const std::vector<std::string> phrases = {"Appeler Jean demain à 15h", "remind me to call mom in 2 hours",
                                              "el viernes que viene dentista", "pense à sortir les poubelles à 20h30",
                                              "Acheter câble réseau"};
    // The expected results are computed on one thread before the others start, and are only read
    // afterwards.
    std::vector<Analyse> attendu;
    for (const auto& p : phrases)
        attendu.push_back(analyser(p, mercredi_14h, plus_une));

    // One counter per thread, so no two threads write the same element and no lock is needed.
    std::vector<int> ecarts(4, 0);
    {
        // The inner block matters: jthread joins in its destructor, so at the closing brace the
        // threads have ended and the counters can be read.
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < ecarts.size(); ++t) {
            // t is captured by value because the loop goes on changing it while the thread runs;
            // the captured references are to objects that outlive the block.
            threads.emplace_back([&, t] {
                for (int tour = 0; tour < 2'000; ++tour) {
                    // The shift by t starts each thread on a different sentence, so different
                    // inputs tend to be parsed at the same moment.
                    const std::size_t i = (tour + t) % phrases.size();
                    if (analyser(phrases[i], mercredi_14h, plus_une) != attendu[i])
                        ++ecarts[t];
                }
            });
        }
    }
    EXPECT_EQ(ecarts, std::vector<int>(4, 0));
}
