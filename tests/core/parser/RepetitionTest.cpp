// Repetitions read into a rule and its first occurrence, in the three
// languages; those not read whole keep no due time.
#include "CasAnalyse.h"
#include "core/parser/Analyseur.h"
#include "core/recurrence/RegleRecurrence.h"
#include "support/Environnement.h"
#include "support/FuseauTemporaire.h"
#include "support/RegleSansPas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace zeltra;
using namespace std::chrono;
using namespace std::chrono_literals;
using test::janvier;
using test::le;
using test::local;
using test::texte;
// The offset plus_une is the one Paris keeps in winter, which is why the rows with a due time
// after the end of March pass 2h to local instead.
constexpr auto plus_une = test::PLUS_UNE;
// The default now of verifier, on which the expected dates rest: a daily 15:00 is still to come on
// the 15th, while a daily 08:00 has passed and waits for the 16th. Changing it shifts nearly every
// date in the tables below.
const Instant mercredi_14h = test::MERCREDI_14H;

namespace
{

// One sentence and what analyser must make of it. In the rows of these tables regle and due_at are
// either both set or both absent, since a sentence whose repetition isn't read whole gets neither
// a rule nor a due time.
struct Cas {
    const char* phrase;
    // What is left once the repetition, the clock time and a lead-in such as "remind me" are cut,
    // with letter case and accents as typed. It equals phrase when nothing was cut, and verifier
    // then skips its check for leftover words of time.
    const char* body;
    // Null when the sentence gets no rule.
    const char* regle;
    // An instant, not a clock time, so the offset in force on that date matters: 09:00 on 30 March
    // 2025 is 07:00 UTC, but 09:00 on 28 February is 08:00 UTC.
    std::optional<Instant> due_at;
};

// The rules follow the system's clock: these run in Paris, and leave the
// process's zone as it was.
class Repetition : public ::testing::Test
{
protected:
    // In this notation the sign is reversed, so CET-1 is one hour ahead of UTC. Summer time runs
    // from the last Sunday of March, at the default 02:00, to the last Sunday of October at 03:00.
    // Being a member of the fixture, it sets the zone before each test body and lasts until that
    // test ends.
    zeltra::test::FuseauTemporaire paris_{"CET-1CEST,M3.5.0,M10.5.0/3"};

    // A rule read is one the repetition rules keep as it is; its first
    // occurrence is the one they give from now, and from there; a body cut
    // from the sentence keeps no word of time.
    // An occurrence moved by the spring gap is not one from itself: the
    // rules anchored there start after its clock time.
    static void verifier(const std::vector<Cas>& cas, Instant now = mercredi_14h, bool depuis_elle_meme = true)
    {
        // Only EXPECT checks are used, so a failing row doesn't hide the ones after it; each
        // message carries the phrase, which is the only way to tell the rows apart.
        for (const auto& c : cas) {
            const Analyse a = analyser(c.phrase, now);
            EXPECT_EQ(a.body, c.body) << c.phrase;
            // Both sides fall back to the same word, so a missing rule compares as text. Without
            // the test on c.regle, a null pointer would reach a string comparison, which is
            // undefined behaviour.
            EXPECT_EQ(a.recurrence.value_or("absente"), c.regle ? c.regle : "absente") << c.phrase;
            // Compares the optionals themselves, so an unexpected due time fails just as a missing
            // one does.
            EXPECT_EQ(a.due_at, c.due_at) << c.phrase << " -> " << texte(a.due_at) << ", attendu " << texte(c.due_at);
            // The checks below dereference both optionals, so a row lacking either stops here. If
            // that was not expected, the comparisons above have already reported it.
            if (!a.recurrence || !a.due_at)
                continue;
            // Strictly later: a daily 09:00 read at 09:00 sharp must not be due at once.
            EXPECT_GT(*a.due_at, now) << c.phrase;
            // The rule is anchored at its own first occurrence, which supplies what its text
            // leaves out, such as the weekday of a plain "every week". Getting the same text back
            // shows that analyser already writes rules in the form RegleRecurrence keeps, with the
            // parts in the same order.
            const auto regle = RegleRecurrence::lire(*a.recurrence, *a.due_at);
            EXPECT_EQ(regle.texte(), *a.recurrence) << c.phrase;
            // premiere counts its starting point, so an occurrence that falls at its own clock
            // time is returned unchanged. In the spring gap it doesn't: a 02:30 that rings at
            // 03:30 lies after that day's 02:30, so the search from there moves on to a later day.
            if (depuis_elle_meme) {
                EXPECT_EQ(regle.premiere(*a.due_at), a.due_at) << c.phrase;
            }
            // No occurrence of its single steps comes between now and it.
            const Instant debut = floor<minutes>(now) + 1min;
            // premiere accepts its own start, so the search begins at the first whole minute after
            // now: 09:00:00.500 gives 09:01, and 08:59:59.999 gives 09:00. The step is left out
            // because it counts from the first occurrence and must not delay it: "tous les 3
            // jours" read on the 15th at 14:00 starts on the 16th, not on the 18th.
            EXPECT_EQ(RegleRecurrence::lire(zeltra::test::regle_sans_pas(*a.recurrence), debut).premiere(debut),
                      a.due_at)
                << c.phrase;
            if (a.body != c.phrase) {
                // A word of time still present in a shortened body means the sentence was cut only
                // in part. The check can't apply to an uncut body, as "tous les jours à 10h"
                // rightly keeps its own words.
                EXPECT_FALSE(contient_indice_temporel(a.body)) << c.phrase << " -> " << a.body;
            }
        }
    }
};

} // namespace

// Weekdays become a BYDAY list, and the due time is the nearest of them still ahead, whichever was
// named first: from Wednesday the 15th, Monday and Thursday give Thursday the 16th. A day named
// alone gets 09:00.
TEST_F(Repetition, WeekdaysOneOrSeveralOrWorkingDays)
{
    // Today counts while its hour is still to come. Monday, Wednesday and Friday at 15:00 start on
    // Wednesday the 15th itself, an hour after now, and working days at 20:00 do too, whereas
    // working days at 07:00 start on the 16th. INTERVAL=2 changes nothing for the first one: every
    // other Monday starts on the 20th, like every Monday.
    verifier({
        {"tous les lundis à 9h réunion", "réunion", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"chaque lundi piscine", "piscine", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"tous les lundis et jeudis à 18h30 sport", "sport", "FREQ=WEEKLY;BYDAY=MO,TH;BYHOUR=18;BYMINUTE=30",
         janvier(16, 18, 30)},
        {"tous les lundis, mercredis et vendredis à 15h cours", "cours",
         "FREQ=WEEKLY;BYDAY=MO,WE,FR;BYHOUR=15;BYMINUTE=0", janvier(15, 15)},
        {"every monday and thursday at 6pm gym", "gym", "FREQ=WEEKLY;BYDAY=MO,TH;BYHOUR=18;BYMINUTE=0",
         janvier(16, 18)},
        {"every monday gym", "gym", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"remind me each friday, and every sunday to call mom", "call mom",
         "FREQ=WEEKLY;BYDAY=FR,SU;BYHOUR=9;BYMINUTE=0", janvier(17, 9)},
        {"todos los lunes y jueves a las 7 correr", "correr", "FREQ=WEEKLY;BYDAY=MO,TH;BYHOUR=7;BYMINUTE=0",
         janvier(16, 7)},
        {"todos los lunes gimnasio", "gimnasio", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"cada sábado limpiar", "limpiar", "FREQ=WEEKLY;BYDAY=SA;BYHOUR=9;BYMINUTE=0", janvier(18, 9)},
        // Every other one, from the coming one.
        {"un lundi sur deux ménage", "ménage", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"every other monday call Ana", "call Ana", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;BYHOUR=9;BYMINUTE=0",
         janvier(20, 9)},
        {"cada dos martes yoga", "yoga", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;BYHOUR=9;BYMINUTE=0", janvier(21, 9)},
        // Monday to Friday.
        {"en semaine à 7h réveil", "réveil", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=7;BYMINUTE=0", janvier(16, 7)},
        {"every weekday at 9:30 standup", "standup", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=9;BYMINUTE=30",
         janvier(16, 9, 30)},
        {"entre semana a las 8 café", "café", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=8;BYMINUTE=0", janvier(16, 8)},
        {"los días laborables a las 20h fichar", "fichar", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYHOUR=20;BYMINUTE=0",
         janvier(15, 20)},
        // Accents optional, letter case free, the body as typed.
        {"TOUS LES MERCREDIS A 16H Piscine", "Piscine", "FREQ=WEEKLY;BYDAY=WE;BYHOUR=16;BYMINUTE=0", janvier(15, 16)},
        {"Todos Los Miercoles Y Sabados a las 10 Mercado", "Mercado", "FREQ=WEEKLY;BYDAY=WE,SA;BYHOUR=10;BYMINUTE=0",
         janvier(18, 10)},
    });
}

// A plain week, month or year writes no weekday or date into the rule, so the rule only has its
// full meaning together with the due time it is anchored on. Whoever keeps one must keep the
// other.
TEST_F(Repetition, DaysWeeksMonthsYearsAndTheirSteps)
{
    // Today's 09:00 has passed by 14:00, so the first occurrence lies a whole unit ahead: 22
    // January for a week, 15 February for a month, 15 January 2026 for a year. The step isn't
    // added to that: every three months also starts on 15 February. A step of one is not written,
    // hence "huit jours" gives a bare weekly rule and "quinze jours" gives INTERVAL=2, that is 14
    // days.
    verifier({
        {"tous les jours à 8h médicament", "médicament", "FREQ=DAILY;BYHOUR=8;BYMINUTE=0", janvier(16, 8)},
        {"chaque jour à 8h médicament", "médicament", "FREQ=DAILY;BYHOUR=8;BYMINUTE=0", janvier(16, 8)},
        {"chaque jour à 15h goûter", "goûter", "FREQ=DAILY;BYHOUR=15;BYMINUTE=0", janvier(15, 15)},
        {"every day at 7am run", "run", "FREQ=DAILY;BYHOUR=7;BYMINUTE=0", janvier(16, 7)},
        {"todos los días a las 22h pastilla", "pastilla", "FREQ=DAILY;BYHOUR=22;BYMINUTE=0", janvier(15, 22)},
        {"cada dia regar", "regar", "FREQ=DAILY;BYHOUR=9;BYMINUTE=0", janvier(16, 9)},
        // A week, a month or a year from today's weekday or date.
        {"toutes les semaines ménage", "ménage", "FREQ=WEEKLY;BYHOUR=9;BYMINUTE=0", janvier(22, 9)},
        {"cada semana llamar", "llamar", "FREQ=WEEKLY;BYHOUR=9;BYMINUTE=0", janvier(22, 9)},
        {"toutes les semaines le lundi poubelles", "poubelles", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0",
         janvier(20, 9)},
        {"every month pay rent", "pay rent", "FREQ=MONTHLY;BYHOUR=9;BYMINUTE=0", le(2025, 2, 15, 9)},
        {"cada año revisar el coche", "revisar el coche", "FREQ=YEARLY;BYHOUR=9;BYMINUTE=0", le(2026, 1, 15, 9)},
        // Steps counted from the first occurrence to come.
        {"tous les 3 jours arroser", "arroser", "FREQ=DAILY;INTERVAL=3;BYHOUR=9;BYMINUTE=0", janvier(16, 9)},
        {"tous les deux jours arroser", "arroser", "FREQ=DAILY;INTERVAL=2;BYHOUR=9;BYMINUTE=0", janvier(16, 9)},
        {"remind me every 2 weeks to pay", "pay", "FREQ=WEEKLY;INTERVAL=2;BYHOUR=9;BYMINUTE=0", janvier(22, 9)},
        {"every other week clean the fridge", "clean the fridge", "FREQ=WEEKLY;INTERVAL=2;BYHOUR=9;BYMINUTE=0",
         janvier(22, 9)},
        {"une semaine sur deux courses", "courses", "FREQ=WEEKLY;INTERVAL=2;BYHOUR=9;BYMINUTE=0", janvier(22, 9)},
        {"cada dos semanas llamar", "llamar", "FREQ=WEEKLY;INTERVAL=2;BYHOUR=9;BYMINUTE=0", janvier(22, 9)},
        {"cada 2 meses dentista", "dentista", "FREQ=MONTHLY;INTERVAL=2;BYHOUR=9;BYMINUTE=0", le(2025, 2, 15, 9)},
        {"every three months backup", "backup", "FREQ=MONTHLY;INTERVAL=3;BYHOUR=9;BYMINUTE=0", le(2025, 2, 15, 9)},
        // French counts the day it starts from.
        {"tous les quinze jours réunion", "réunion", "FREQ=WEEKLY;INTERVAL=2;BYHOUR=9;BYMINUTE=0", janvier(22, 9)},
        {"tous les huit jours draps", "draps", "FREQ=WEEKLY;BYHOUR=9;BYMINUTE=0", janvier(22, 9)},
    });
}

// Days counted from the end are negative: BYMONTHDAY=-1 is the last day, whatever the month's
// length, and BYDAY=-1FR the last Friday. A positive rank such as 2TU counts from the start of the
// month.
TEST_F(Repetition, DaysOfTheMonthAndDatesOfTheYear)
{
    // This month is used if its date is still ahead, otherwise the next one. The 20th stays in
    // January, but the 15th at 09:00 has passed and moves to 15 February. The first Monday was 6
    // January, so it moves to 3 February; the third Thursday is the 16th, the very next day.
    verifier({
        {"le 15 de chaque mois payer le loyer", "payer le loyer", "FREQ=MONTHLY;BYMONTHDAY=15;BYHOUR=9;BYMINUTE=0",
         le(2025, 2, 15, 9)},
        {"tous les 20 du mois relevé", "relevé", "FREQ=MONTHLY;BYMONTHDAY=20;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"tous les mois le 1er facture", "facture", "FREQ=MONTHLY;BYMONTHDAY=1;BYHOUR=9;BYMINUTE=0", le(2025, 2, 1, 9)},
        {"on the 15th of every month pay rent", "pay rent", "FREQ=MONTHLY;BYMONTHDAY=15;BYHOUR=9;BYMINUTE=0",
         le(2025, 2, 15, 9)},
        {"every month on the 20th at 6pm pay the bill", "pay the bill",
         "FREQ=MONTHLY;BYMONTHDAY=20;BYHOUR=18;BYMINUTE=0", janvier(20, 18)},
        {"el 15 de cada mes pagar", "pagar", "FREQ=MONTHLY;BYMONTHDAY=15;BYHOUR=9;BYMINUTE=0", le(2025, 2, 15, 9)},
        {"cada mes el día 20 factura", "factura", "FREQ=MONTHLY;BYMONTHDAY=20;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"le dernier jour de chaque mois sauvegarde", "sauvegarde", "FREQ=MONTHLY;BYMONTHDAY=-1;BYHOUR=9;BYMINUTE=0",
         janvier(31, 9)},
        // A weekday's rank in the month.
        {"le premier lundi de chaque mois réunion", "réunion", "FREQ=MONTHLY;BYDAY=1MO;BYHOUR=9;BYMINUTE=0",
         le(2025, 2, 3, 9)},
        {"le deuxième mardi de chaque mois à 14h club", "club", "FREQ=MONTHLY;BYDAY=2TU;BYHOUR=14;BYMINUTE=0",
         le(2025, 2, 11, 14)},
        {"the last friday of every month team lunch", "team lunch", "FREQ=MONTHLY;BYDAY=-1FR;BYHOUR=9;BYMINUTE=0",
         janvier(31, 9)},
        {"every third thursday of the month board", "board", "FREQ=MONTHLY;BYDAY=3TH;BYHOUR=9;BYMINUTE=0",
         janvier(16, 9)},
        {"el último viernes de cada mes cena", "cena", "FREQ=MONTHLY;BYDAY=-1FR;BYHOUR=9;BYMINUTE=0", janvier(31, 9)},
        {"el ultimo viernes de cada mes cena", "cena", "FREQ=MONTHLY;BYDAY=-1FR;BYHOUR=9;BYMINUTE=0", janvier(31, 9)},
        // A date each year, before or after the repetition.
        {"tous les ans le 3 mars anniversaire de Paul", "anniversaire de Paul",
         "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=3;BYHOUR=9;BYMINUTE=0", le(2025, 3, 3, 9)},
        {"anniversaire de Paul le 3 mars de chaque année", "anniversaire de Paul",
         "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=3;BYHOUR=9;BYMINUTE=0", le(2025, 3, 3, 9)},
        {"every year on March 3 mom's birthday", "mom's birthday",
         "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=3;BYHOUR=9;BYMINUTE=0", le(2025, 3, 3, 9)},
        {"todos los años el 3 de marzo cumpleaños", "cumpleaños",
         "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=3;BYHOUR=9;BYMINUTE=0", le(2025, 3, 3, 9)},
        // Passed this year: next year's.
        {"chaque année le 10 janvier vœux", "vœux", "FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=10;BYHOUR=9;BYMINUTE=0",
         le(2026, 1, 10, 9)},
    });
}

// The hour comes from the clock time if there is one, else from the part of the day, else it is
// 09:00. Morning gives 09:00, the Spanish "tarde" 15:00, evening and night 19:00.
TEST_F(Repetition, ClockTimePartOfTheDayOrNine)
{
    // A part of the day also settles which half a clock time belongs to: "tous les soirs à 8h" is
    // 20:00, but "every day at 8" stays 08:00. The last row keeps its whole sentence as body,
    // because cutting it would leave no text and Rappel refuses a reminder without one.
    verifier({
        {"tous les matins boire de l'eau", "boire de l'eau", "FREQ=DAILY;BYHOUR=9;BYMINUTE=0", janvier(16, 9)},
        {"Rappelle-moi tous les matins de boire", "boire", "FREQ=DAILY;BYHOUR=9;BYMINUTE=0", janvier(16, 9)},
        {"tous les soirs à 8h sortir le chien", "sortir le chien", "FREQ=DAILY;BYHOUR=20;BYMINUTE=0", janvier(15, 20)},
        {"every evening at 8 walk the dog", "walk the dog", "FREQ=DAILY;BYHOUR=20;BYMINUTE=0", janvier(15, 20)},
        // After a repetition, "at 8" alone is the clock.
        {"every day at 8 take the pills", "take the pills", "FREQ=DAILY;BYHOUR=8;BYMINUTE=0", janvier(16, 8)},
        {"every monday at 9 team meeting", "team meeting", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"tous les jours à 7 courir", "courir", "FREQ=DAILY;BYHOUR=7;BYMINUTE=0", janvier(16, 7)},
        {"todas las noches leer", "leer", "FREQ=DAILY;BYHOUR=19;BYMINUTE=0", janvier(15, 19)},
        {"tous les jours le soir arroser", "arroser", "FREQ=DAILY;BYHOUR=19;BYMINUTE=0", janvier(15, 19)},
        {"every day in the evening call mom", "call mom", "FREQ=DAILY;BYHOUR=19;BYMINUTE=0", janvier(15, 19)},
        {"cada día por la tarde siesta", "siesta", "FREQ=DAILY;BYHOUR=15;BYMINUTE=0", janvier(15, 15)},
        {"tous les lundis le matin légumes", "légumes", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0", janvier(20, 9)},
        {"every monday at noon lunch with Bob", "lunch with Bob", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=12;BYMINUTE=0",
         janvier(20, 12)},
        {"cada viernes a las 9 y media reunión", "reunión", "FREQ=WEEKLY;BYDAY=FR;BYHOUR=9;BYMINUTE=30",
         janvier(17, 9, 30)},
        {"every friday at half past 4 pm drinks", "drinks", "FREQ=WEEKLY;BYDAY=FR;BYHOUR=16;BYMINUTE=30",
         janvier(17, 16, 30)},
        // The sentence is all repetition: it stays its own text.
        {"tous les jours à 10h", "tous les jours à 10h", "FREQ=DAILY;BYHOUR=10;BYMINUTE=0", janvier(16, 10)},
    });
}

// Pins the boundary to the millisecond, since now carries fractions of a second while rules work
// in whole minutes.
TEST_F(Repetition, TheFirstOccurrenceComesStrictlyAfterNow)
{
    // Shared by the calls below so that only now differs between them.
    const Cas neuf_heures{"tous les jours à 9h x", "x", "FREQ=DAILY;BYHOUR=9;BYMINUTE=0", janvier(16, 9)};
    // Exactly on the hour, that day's occurrence is already gone.
    verifier({neuf_heures}, janvier(15, 9));
    // Half a second late, and still inside the minute 09:00; comparing whole minutes alone could
    // take it for an occurrence to come.
    verifier({neuf_heures}, janvier(15, 9) + 500ms);
    // One millisecond before 09:00 the same sentence still gets that day, so the row is rebuilt
    // with the 15th as its due time.
    verifier({{neuf_heures.phrase, "x", neuf_heures.regle, janvier(15, 9)}}, janvier(15, 8, 59) + 59s + 999ms);
    // In the day's last minute the series starts the next day, whose weekday
    // it repeats.
    verifier({{"every week x", "x", "FREQ=WEEKLY;BYHOUR=9;BYMINUTE=0", janvier(16, 9)}}, janvier(15, 23, 59) + 30s);
}

// A month without the day asked for is skipped, never shortened: from 31 January 2026 a monthly
// rule passes over February and lands on 31 March, by then at +02:00.
TEST_F(Repetition, AtTheEdgesOfMonthsYearsAndSummerTime)
{
    // GTEST_SKIP returns from the test, so nothing below runs there. The other tests can still
    // run, as their expected due times all fall in winter, when the offset is the plain one hour.
    if (zeltra::test::SOUS_WINDOWS)
        GTEST_SKIP() << "Windows's C library takes no summer-time dates from TZ";
    // Saturday 31 January 2026, then Saturday 1 February 2025.
    verifier({{"every month pay rent", "pay rent", "FREQ=MONTHLY;BYHOUR=9;BYMINUTE=0", local(2026, 3, 31, 9, 0, 2h)}},
             le(2026, 1, 31, 14, 0));
    // From 1 February the 31st goes to 31 March, while the last day is simply the 28th. 29
    // February waits for the next leap year, 2028. The Fridays of February 2025 are the 7th, 14th,
    // 21st and 28th, so the fourth is the 28th.
    verifier(
        {
            {"le 31 de chaque mois x", "x", "FREQ=MONTHLY;BYMONTHDAY=31;BYHOUR=9;BYMINUTE=0",
             local(2025, 3, 31, 9, 0, 2h)},
            {"le dernier jour de chaque mois x", "x", "FREQ=MONTHLY;BYMONTHDAY=-1;BYHOUR=9;BYMINUTE=0",
             le(2025, 2, 28, 9)},
            {"tous les ans le 29 février x", "x", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29;BYHOUR=9;BYMINUTE=0",
             le(2028, 2, 29, 9)},
            {"le quatrième vendredi de chaque mois x", "x", "FREQ=MONTHLY;BYDAY=4FR;BYHOUR=9;BYMINUTE=0",
             le(2025, 2, 28, 9)},
        },
        le(2025, 2, 1, 14, 0));
    // Saturday 29 March 2025: 02:30 on Sunday falls in the spring gap and
    // rings as far after its start; 09:00 is summer time's.
    verifier({{"tous les jours à 2h30 x", "x", "FREQ=DAILY;BYHOUR=2;BYMINUTE=30", local(2025, 3, 30, 3, 30, 2h)}},
             le(2025, 3, 29, 14, 0), false);
    // A daily rule keeps the clock time and not a span of 24 hours: 09:00 is 08:00 UTC on the 29th
    // and 07:00 UTC on the 30th, only 23 hours later. As 09:00 exists that day, the check from the
    // occurrence itself stays on.
    verifier({{"tous les jours x", "x", "FREQ=DAILY;BYHOUR=9;BYMINUTE=0", local(2025, 3, 30, 9, 0, 2h)}},
             le(2025, 3, 29, 14, 0));
}

// An end or a count limits the series without touching its first occurrence, and is written after
// the hour and minute.
TEST_F(Repetition, AnEndOrACount)
{
    // UNTIL carries the last second of the day named, so an occurrence on 30 June itself still
    // rings; it has no trailing Z and is therefore clock time, not UTC. Numbers are told apart by
    // the words around them: "10 veces a las 7" is COUNT=10 at 07:00.
    verifier({
        {"tous les jours à 8h jusqu'au 30 juin vitamine", "vitamine",
         "FREQ=DAILY;BYHOUR=8;BYMINUTE=0;UNTIL=20250630T235959", janvier(16, 8)},
        {"every monday until June 30 yoga", "yoga", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0;UNTIL=20250630T235959",
         janvier(20, 9)},
        {"cada lunes hasta el 30 de junio yoga", "yoga",
         "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0;UNTIL=20250630T235959", janvier(20, 9)},
        // Passed this year without a year: next year's; with one, that year's.
        {"tous les lundis jusqu'au 10 janvier cours", "cours",
         "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0;UNTIL=20260110T235959", janvier(20, 9)},
        {"every day until 2025-01-20 antibiotics", "antibiotics",
         "FREQ=DAILY;BYHOUR=9;BYMINUTE=0;UNTIL=20250120T235959", janvier(16, 9)},
        {"tous les jours 5 fois antibiotique", "antibiotique", "FREQ=DAILY;BYHOUR=9;BYMINUTE=0;COUNT=5",
         janvier(16, 9)},
        {"every day at 8pm, 3 times, pills", "pills", "FREQ=DAILY;BYHOUR=20;BYMINUTE=0;COUNT=3", janvier(15, 20)},
        {"every monday three times piano", "piano", "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0;COUNT=3", janvier(20, 9)},
        {"cada día 10 veces a las 7 correr", "correr", "FREQ=DAILY;BYHOUR=7;BYMINUTE=0;COUNT=10", janvier(16, 7)},
        // A count of steps counts from the first occurrence.
        {"un lundi sur deux 2 fois ménage", "ménage", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO;BYHOUR=9;BYMINUTE=0;COUNT=2",
         janvier(20, 9)},
    });
}

// All or nothing: a half-read repetition would ring at the wrong times, as "à 8h et à 20h" would
// lose its evening dose. The sentence stays whole in the body, so its words of time can still be
// found there.
TEST_F(Repetition, WhatIsNotReadWholeKeepsNoDueTime)
{
    // Some rows only fail once the rule is complete. The end on 10 January 2025 is before now, so
    // no occurrence is left, and 30 February exists in no year. In "every month pay rent on the
    // 5th" the task stands between the repetition and its day, so reading just the first part
    // would miss the 5th.
    verifier({
        {"every blue moon call grandma", "every blue moon call grandma", nullptr, std::nullopt},
        {"tous les quinze du mois prochain sauf en août", "tous les quinze du mois prochain sauf en août", nullptr,
         std::nullopt},
        {"tous les jours à 8h et à 20h médicament", "tous les jours à 8h et à 20h médicament", nullptr, std::nullopt},
        {"every day except sunday run", "every day except sunday run", nullptr, std::nullopt},
        {"toutes les heures boire", "toutes les heures boire", nullptr, std::nullopt},
        {"tous les week-ends randonnée", "tous les week-ends randonnée", nullptr, std::nullopt},
        {"tous les jours jusqu'à la fin du mois", "tous les jours jusqu'à la fin du mois", nullptr, std::nullopt},
        {"every monday next week gym", "every monday next week gym", nullptr, std::nullopt},
        {"tous les lundis demain à 9h", "tous les lundis demain à 9h", nullptr, std::nullopt},
        {"every month pay rent on the 5th", "every month pay rent on the 5th", nullptr, std::nullopt},
        // Rules the repetition rules refuse: both an end and a count, out
        // of bounds, a date that is none, an end before the first.
        {"tous les jours jusqu'au 30 juin 5 fois x", "tous les jours jusqu'au 30 juin 5 fois x", nullptr, std::nullopt},
        {"tous les 5000 jours x", "tous les 5000 jours x", nullptr, std::nullopt},
        {"tous les 0 jours x", "tous les 0 jours x", nullptr, std::nullopt},
        {"every day 20000 times x", "every day 20000 times x", nullptr, std::nullopt},
        {"tous les ans le 30 février x", "tous les ans le 30 février x", nullptr, std::nullopt},
        {"every year on March 3 2026 x", "every year on March 3 2026 x", nullptr, std::nullopt},
        {"every day until 2025-01-10 x", "every day until 2025-01-10 x", nullptr, std::nullopt},
        {"le 45 de chaque mois x", "le 45 de chaque mois x", nullptr, std::nullopt},
    });
    // The completeness test hands such a sentence on.
    EXPECT_TRUE(contient_indice_temporel(analyser("tous les jours à 8h et à 20h médicament", mercredi_14h).body));
}
