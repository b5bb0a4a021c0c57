/*
 * Checks recurrence rules written in the iCalendar RRULE style, from their text to the moments
 * they give. RegleRecurrence::lire reads a rule together with the start of its series; the result
 * is then asked for its next, first or missed occurrences, or moved to a later start. Rules follow
 * the local clock, so a test sets the process's time zone before it reads one. Moments are built
 * from a wall clock and its offset, and compared as text. Refused rules are told apart by the
 * translation key carried by the exception.
 */
#include "core/recurrence/RegleRecurrence.h"
#include "core/errors/ValeurInvalide.h"
#include "support/Environnement.h"
#include "support/FuseauTemporaire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace std::chrono_literals;
using zeltra::Instant;
using zeltra::RegleRecurrence;

namespace
{

// A POSIX TZ string holds its own change dates, so no installed zone database is needed: one hour
// east of UTC, with summer time from the last Sunday of March to the last Sunday of October at
// 03:00.
constexpr const char* PARIS = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours west of UTC, summer time running from the second Sunday of March to the first Sunday
// of November. Neither date gives an hour, so both changes fall at the default of 02:00.
constexpr const char* NEW_YORK = "EST5EDT,M3.2.0,M11.1.0";

// Subtracts the offset from the wall clock: 09:00 with 2h is 07:00 UTC, 02:30 with -5h is 07:30
// UTC. The caller states the offset, so expected values do not depend on the zone code being
// tested, and the two 02:30s of an autumn night can be told apart.
Instant utc(int a, unsigned m, unsigned j, int h, int mi, std::chrono::hours decalage)
{
    using namespace std::chrono;
    return Instant{sys_days{year{a} / m / j}} + hours{h} + minutes{mi} - decalage;
}

// An empty moment gets a word of its own, so the end of a series compares like any other result
// and a failure prints readable times.
std::string texte(const std::optional<Instant>& moment)
{
    return moment ? zeltra::iso(*moment) : "absent";
}

// Each test runs in the zone it names, and leaves the process's as it was.
class RegleRecurrenceTest : public ::testing::Test
{
protected:
    // Each case sets its own zone.
    zeltra::test::FuseauTemporaire fuseau_{"UTC0"};

    // Changes the zone of the whole process without a guard of its own, which lets one test go
    // through several zones.
    static void fuseau(const char* tz) { zeltra::test::fixer_fuseau(tz); }
};

TEST_F(RegleRecurrenceTest, EachNextOccurrenceKeepsItsLocalClockAcrossSummerTimeAndShortMonths)
{
    // The table below crosses summer-time changes. The other tests start from January dates and
    // expect January dates, so they run without this skip.
    if (zeltra::test::SOUS_WINDOWS)
        GTEST_SKIP() << "Windows's C library takes no summer-time dates from TZ";
    // apres is exclusive: when it equals debut, the answer is the occurrence after the start. An
    // empty attendue means that the series has ended.
    struct Cas {
        const char* fuseau;
        const char* regle;
        Instant debut;
        Instant apres;
        std::optional<Instant> attendue;
    };
    // A worked row: every second week from Monday 13 January 2025, 26 periods lead to 12 January
    // 2026, which is before the moment asked for, so the answer is the 27th, 26 January. In the
    // Paris spring gap, 02:30 taken at the winter offset is 01:30 UTC, which the summer clock
    // shows as 03:30. In autumn the first 02:30 is the one at +2h; asked again from there, the
    // rule must skip the one at +1h and go to the next day.
    const Cas cas[] = {
        // 09:00 in winter and in summer, the day the clocks change included.
        {PARIS, "FREQ=DAILY", utc(2025, 3, 29, 9, 0, 1h), utc(2025, 3, 29, 9, 0, 1h), utc(2025, 3, 30, 9, 0, 2h)},
        {PARIS, "FREQ=DAILY", utc(2025, 1, 15, 9, 0, 1h), utc(2025, 7, 1, 8, 0, 2h), utc(2025, 7, 1, 9, 0, 2h)},
        // Spring gap: 02:30 does not exist, it rings as far after 02:00, then
        // is back at 02:30.
        {PARIS, "FREQ=DAILY", utc(2025, 3, 29, 2, 30, 1h), utc(2025, 3, 29, 2, 30, 1h), utc(2025, 3, 30, 3, 30, 2h)},
        {PARIS, "FREQ=DAILY;BYHOUR=2;BYMINUTE=30", utc(2025, 3, 30, 3, 30, 2h), utc(2025, 3, 30, 3, 30, 2h),
         utc(2025, 3, 31, 2, 30, 2h)},
        {NEW_YORK, "FREQ=DAILY", utc(2025, 3, 8, 2, 30, -5h), utc(2025, 3, 8, 2, 30, -5h), utc(2025, 3, 9, 3, 30, -4h)},
        // Autumn: the repeated hour rings once, at its first instance.
        {PARIS, "FREQ=DAILY", utc(2025, 10, 25, 2, 30, 2h), utc(2025, 10, 25, 2, 30, 2h), utc(2025, 10, 26, 2, 30, 2h)},
        {PARIS, "FREQ=DAILY", utc(2025, 10, 25, 2, 30, 2h), utc(2025, 10, 26, 2, 30, 2h), utc(2025, 10, 27, 2, 30, 1h)},
        {NEW_YORK, "FREQ=DAILY", utc(2025, 11, 1, 1, 30, -4h), utc(2025, 11, 1, 1, 30, -4h),
         utc(2025, 11, 2, 1, 30, -4h)},
        // Weekdays, every other week far ahead, the last Friday.
        {PARIS, "FREQ=WEEKLY;BYDAY=MO,TH", utc(2025, 1, 13, 9, 0, 1h), utc(2025, 1, 13, 9, 0, 1h),
         utc(2025, 1, 16, 9, 0, 1h)},
        {PARIS, "FREQ=WEEKLY;INTERVAL=2", utc(2025, 1, 13, 9, 0, 1h), utc(2026, 1, 13, 0, 0, 1h),
         utc(2026, 1, 26, 9, 0, 1h)},
        {PARIS, "FREQ=MONTHLY;BYDAY=-1FR", utc(2025, 1, 31, 18, 0, 1h), utc(2025, 1, 31, 18, 0, 1h),
         utc(2025, 2, 28, 18, 0, 1h)},
        // The 31st skips the short months; 29 February waits for a leap year.
        {PARIS, "FREQ=MONTHLY", utc(2025, 1, 31, 9, 0, 1h), utc(2025, 1, 31, 9, 0, 1h), utc(2025, 3, 31, 9, 0, 2h)},
        {PARIS, "FREQ=MONTHLY", utc(2025, 3, 31, 9, 0, 2h), utc(2025, 3, 31, 9, 0, 2h), utc(2025, 5, 31, 9, 0, 2h)},
        {PARIS, "FREQ=YEARLY", utc(2024, 2, 29, 9, 0, 1h), utc(2024, 2, 29, 9, 0, 1h), utc(2028, 2, 29, 9, 0, 1h)},
        // Ends.
        {PARIS, "FREQ=DAILY;COUNT=2", utc(2025, 1, 15, 9, 0, 1h), utc(2025, 1, 15, 9, 0, 1h),
         utc(2025, 1, 16, 9, 0, 1h)},
        {PARIS, "FREQ=DAILY;COUNT=2", utc(2025, 1, 15, 9, 0, 1h), utc(2025, 1, 16, 9, 0, 1h), std::nullopt},
        {PARIS, "FREQ=DAILY;UNTIL=20250116T235959", utc(2025, 1, 15, 9, 0, 1h), utc(2025, 1, 16, 9, 0, 1h),
         std::nullopt},
        // Hourly for twenty years: found near the place asked for.
        {PARIS, "FREQ=HOURLY", utc(2025, 1, 15, 9, 0, 1h), utc(2045, 1, 15, 9, 10, 1h), utc(2045, 1, 15, 10, 0, 1h)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string{c.regle} + " from " + zeltra::iso(c.debut) + " after " + zeltra::iso(c.apres));
        // The zone has to be in place before lire, which completes the rule from the local clock
        // of debut, and must still be there for suivante.
        fuseau(c.fuseau);
        const auto regle = RegleRecurrence::lire(c.regle, c.debut);
        EXPECT_EQ(texte(regle.suivante(c.debut, c.apres)), texte(c.attendue));
    }
}

TEST_F(RegleRecurrenceTest, ARuleOfDaysGetsItsClockWrittenInAndCountsGoDownAsTheSeriesMoves)
{
    fuseau(PARIS);
    const Instant lundi = utc(2025, 1, 13, 9, 0, 1h);
    // Names and values are read in any case and written back in capitals. The hour 9 is the Paris
    // clock of 08:00 UTC.
    EXPECT_EQ(RegleRecurrence::lire("freq=weekly;byday=MO", lundi).texte(), "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0");
    // Only the parts the rule leaves open are filled in: the hours given stay, the minute comes
    // from the start.
    EXPECT_EQ(RegleRecurrence::lire("FREQ=DAILY;BYHOUR=8,20", lundi).texte(), "FREQ=DAILY;BYHOUR=8,20;BYMINUTE=0");
    // An hourly rule gets a minute but no hour, since BYHOUR would tie it to one hour of the day.
    EXPECT_EQ(RegleRecurrence::lire("FREQ=HOURLY;INTERVAL=3", lundi).texte(), "FREQ=HOURLY;INTERVAL=3;BYMINUTE=0");
    // 90 seconds after 09:00 is 09:01:30. BYSECOND is written here because the seconds are not
    // zero; the rules above leave it out.
    EXPECT_EQ(RegleRecurrence::lire("FREQ=DAILY", lundi + 90s).texte(), "FREQ=DAILY;BYHOUR=9;BYMINUTE=1;BYSECOND=30");
    // A start within a second (a delay from now) is the first occurrence.
    const Instant dans_3s = lundi + 3s + 520ms;
    // The rule counts in whole seconds, so the first occurrence falls 520 ms before the start
    // given. Were it compared strictly with the start, the series would begin an hour late.
    EXPECT_EQ(texte(RegleRecurrence::lire("FREQ=HOURLY", dans_3s).premiere(dans_3s)), texte(lundi + 3s));

    const auto cinq = RegleRecurrence::lire("FREQ=DAILY;COUNT=5", lundi);
    const Instant mercredi = utc(2025, 1, 15, 9, 0, 1h);
    // Five days from Monday end on Friday. Moving the start to Wednesday uses up Monday and
    // Tuesday, so COUNT becomes 3, with Wednesday as the first of the three; after Friday 17
    // nothing is left.
    const auto reste = cinq.depuis(lundi, mercredi);
    EXPECT_EQ(reste.texte(), "FREQ=DAILY;COUNT=3;BYHOUR=9;BYMINUTE=0");
    EXPECT_EQ(texte(reste.suivante(mercredi, utc(2025, 1, 16, 9, 0, 1h))), texte(utc(2025, 1, 17, 9, 0, 1h)));
    EXPECT_EQ(texte(reste.suivante(mercredi, utc(2025, 1, 17, 9, 0, 1h))), "absent");
    // Without COUNT there is nothing to use up, and the rule comes back unchanged.
    EXPECT_EQ(RegleRecurrence::lire("FREQ=DAILY", lundi).depuis(lundi, mercredi).texte(),
              "FREQ=DAILY;BYHOUR=9;BYMINUTE=0");
    // A start that is not an occurrence: the first one on or after it.
    EXPECT_EQ(texte(RegleRecurrence::lire("FREQ=WEEKLY;BYDAY=MO;BYHOUR=9", mercredi).premiere(mercredi)),
              texte(utc(2025, 1, 20, 9, 0, 1h)));
}

TEST_F(RegleRecurrenceTest, MissedOccurrencesAreCountedWithTheLatest)
{
    fuseau(PARIS);
    const auto regle = RegleRecurrence::lire("FREQ=DAILY", utc(2025, 1, 13, 9, 0, 1h));
    // The start itself is not counted as missed: the 14th, 15th and 16th make three, and the end
    // at 10:00 is past the 09:00 of the last day.
    const auto trois = regle.passees(utc(2025, 1, 13, 9, 0, 1h), utc(2025, 1, 16, 10, 0, 1h));
    EXPECT_EQ(trois.nombre, 3);
    EXPECT_EQ(texte(trois.derniere), texte(utc(2025, 1, 16, 9, 0, 1h)));
    // One minute before the first occurrence after the start: the count is zero and there is no
    // latest moment.
    const auto aucune = regle.passees(utc(2025, 1, 13, 9, 0, 1h), utc(2025, 1, 14, 8, 59, 1h));
    EXPECT_EQ(aucune.nombre, 0);
    EXPECT_FALSE(aucune.derniere);
    // Too many to count: the count stops at the cap, the latest is still right.
    const auto horaire = RegleRecurrence::lire("FREQ=HOURLY", utc(2025, 1, 13, 9, 0, 1h));
    // Twenty years hold 7305 days, so some 175,000 hours. The count alone is capped at PAS_MAX;
    // the latest must come from a search near the end, not from stopping at the cap.
    const auto vingt_ans = horaire.passees(utc(2025, 1, 13, 9, 0, 1h), utc(2045, 1, 13, 9, 30, 1h));
    EXPECT_EQ(vingt_ans.nombre, RegleRecurrence::PAS_MAX);
    EXPECT_EQ(texte(vingt_ans.derniere), texte(utc(2045, 1, 13, 9, 0, 1h)));
}

TEST_F(RegleRecurrenceTest, HostileOrAbsurdRulesAreRefusedWithTheirReason)
{
    fuseau(PARIS);
    const Instant debut = utc(2025, 1, 15, 9, 0, 1h);
    // The rule is a std::string because one case is built at run time with 600 letters.
    struct Cas {
        std::string regle;
        const char* cle;
    };
    // The key depends on what is wrong: text that cannot be read, or COUNT and UNTIL together; a
    // frequency finer than hourly, even with INTERVAL=30; a number out of bounds; or a rule that
    // reads well but gives no moment, such as 30 February or an end before the start.
    const Cas cas[] = {
        {"", "err.recurrence_illisible"},
        {"GARBAGE", "err.recurrence_illisible"},
        {"FREQ=DAILY;;", "err.recurrence_illisible"},
        {"FREQ=WEEKLY;BYDAY=9XX", "err.recurrence_illisible"},
        {"FREQ=DAILY;INTERVAL=abc", "err.recurrence_illisible"},
        {"FREQ=DAILY;COUNT=2;UNTIL=20250120T000000", "err.recurrence_illisible"},
        {"FREQ=DAILY;RSCALE=HEBREW", "err.recurrence_illisible"},
        {"FREQ=DAILY;BYHOUR=25", "err.recurrence_illisible"},
        {"FREQ=DAILY;" + std::string(600, 'X'), "err.recurrence_illisible"},
        {"FREQ=SECONDLY", "err.recurrence_frequente"},
        {"FREQ=MINUTELY;INTERVAL=30", "err.recurrence_frequente"},
        {"FREQ=DAILY;INTERVAL=0", "err.recurrence_limites"},
        {"FREQ=DAILY;INTERVAL=1000000000", "err.recurrence_limites"},
        {"FREQ=DAILY;INTERVAL=1001", "err.recurrence_limites"},
        {"FREQ=DAILY;COUNT=1000000", "err.recurrence_limites"},
        {"FREQ=DAILY;COUNT=10001", "err.recurrence_limites"},
        {"FREQ=DAILY;UNTIL=20000101T000000", "err.recurrence_jamais"},
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", "err.recurrence_jamais"},
    };
    for (const auto& c : cas) {
        // Cut to 60 characters so that the overlong rule does not fill the failure message.
        SCOPED_TRACE(c.regle.substr(0, 60));
        try {
            RegleRecurrence::lire(c.regle, debut);
            // A rule that is wrongly accepted is recorded without leaving the test, so the
            // remaining rules are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const zeltra::ValeurInvalide& e) {
            // Fatal, unlike the other checks, because the next line dereferences what it tests.
            ASSERT_TRUE(e.traduisible());
            EXPECT_EQ(e.traduisible()->cle, c.cle) << e.what();
        }
    }
}

} // namespace
