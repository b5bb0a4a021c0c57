// Repeating reminders through the engine, on a clock the test moves, in UTC.
#include "core/engine/MoteurRappels.h"
#include "core/errors/ValeurInvalide.h"
#include "support/Environnement.h"
#include "support/FuseauTemporaire.h"
#include "support/HorlogeTest.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace zeltra;
using namespace std::chrono_literals;
using zeltra::test::HorlogeTest;

namespace
{

// Drives repeating reminders by setting the clock to given moments and calling tick. The zone is
// fixed to UTC by the first member, so it is in force before the store and the engine are built
// and until they are gone, and results do not depend on the zone of the machine.
class RepetitionTest : public ::testing::Test
{
protected:
    test::FuseauTemporaire utc_{"UTC0"};

    // Wednesday 15 January 2025, 13:00.
    test::RepertoireTemporaire dossier;
    HorlogeTest horloge{"2025-01-15T13:00:00Z"};
    Storage store{dossier / "pinola.sqlite3", horloge.horloge()};
    MoteurRappels moteur{store, horloge.horloge()};

    // Dereferences the parsed date, so the moment must be readable ISO text.
    void a(const char* moment) { horloge.regler(*depuis_iso(moment)); }
    // Reads the record again from the store, to check what was saved and not just what a call
    // returned; the identifier must exist.
    Rappel lu(const std::string& id) const { return *store.get(id); }
};

TEST_F(RepetitionTest, DoneMovesToTheNextOccurrenceASnoozeOnlyDelaysTheOneRinging)
{
    // Started on a Wednesday: due the first Monday.
    const auto r = moteur.creer("réunion", {}, "2025-01-15T09:00:00Z", "normal", "FREQ=WEEKLY;BYDAY=MO");
    EXPECT_EQ(r.due_at, "2025-01-20T09:00:00Z");
    // The hour and minute of the due time are written into the rule, so a snooze, which changes
    // due_at, does not shift the series.
    EXPECT_EQ(r.recurrence, "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0");
    EXPECT_EQ(r.status, "scheduled");

    a("2025-01-20T09:00:01Z");
    moteur.tick();
    EXPECT_EQ(lu(r.id).status, "active");
    EXPECT_EQ(lu(r.id).missed, 0);
    const auto fini = moteur.terminer(r.id);
    EXPECT_EQ(fini.status, "scheduled");
    EXPECT_EQ(fini.due_at, "2025-01-27T09:00:00Z");
    EXPECT_EQ(lu(r.id), fini);

    // Snoozed, it rings again at the snooze's end, then Done finds the next Monday.
    a("2025-01-27T09:00:30Z");
    moteur.tick();
    // Counted from the clock, 09:00:30, and not from the due time of 09:00:00.
    EXPECT_EQ(moteur.reporter(r.id, 600).due_at, "2025-01-27T09:10:30Z");
    a("2025-01-27T09:11:00Z");
    moteur.tick();
    EXPECT_EQ(lu(r.id).status, "active");
    EXPECT_EQ(moteur.terminer(r.id).due_at, "2025-02-03T09:00:00Z");

    // Done before it rang skips that occurrence.
    EXPECT_EQ(moteur.terminer(r.id).due_at, "2025-02-10T09:00:00Z");
}

TEST_F(RepetitionTest, ASnoozePastTheNextOccurrenceGivesWayToIt)
{
    const auto r = moteur.creer("pilules", {}, "2025-01-15T20:00:00Z", "normal", "FREQ=DAILY");
    a("2025-01-15T20:00:05Z");
    moteur.tick();
    // One hour after the next occurrence, the 16th at 20:00, which therefore replaces the snooze
    // and makes the record scheduled instead of snoozed.
    const auto reporte = moteur.reporter_a(r.id, *depuis_iso("2025-01-16T21:00:00Z"));
    EXPECT_EQ(reporte.status, "scheduled");
    EXPECT_EQ(reporte.due_at, "2025-01-16T20:00:00Z");
    // A snooze before it stays a snooze.
    a("2025-01-16T20:00:05Z");
    moteur.tick();
    const auto court = moteur.reporter(r.id, 3600);
    EXPECT_EQ(court.status, "snoozed");
    EXPECT_EQ(court.due_at, "2025-01-16T21:00:05Z");
}

TEST_F(RepetitionTest, OccurrencesMissedWhileOffRingOnceForTheLatestAndAreCounted)
{
    const auto r = moteur.creer("pilules", {}, "2025-01-20T08:00:00Z", "normal", "FREQ=DAILY");
    // Off from Sunday to Thursday 10:00: Monday to Thursday passed.
    a("2025-01-23T10:00:00Z");
    const auto sonnent = moteur.tick();
    ASSERT_EQ(sonnent.size(), 1u);
    EXPECT_EQ(sonnent[0].due_at, "2025-01-23T08:00:00Z");
    // 20, 21, 22 and 23 January at 08:00: the one that rings is included. Ringing on time gives 0
    // instead.
    EXPECT_EQ(sonnent[0].missed, 4);
    const auto fini = moteur.terminer(r.id);
    EXPECT_EQ(fini.due_at, "2025-01-24T08:00:00Z");
    EXPECT_EQ(fini.missed, 0);

    // Off during a snooze and the two occurrences after it.
    a("2025-01-24T08:00:10Z");
    moteur.tick();
    moteur.reporter(r.id, 300);
    a("2025-01-26T09:00:00Z");
    const auto apres_report = moteur.tick();
    ASSERT_EQ(apres_report.size(), 1u);
    EXPECT_EQ(apres_report[0].due_at, "2025-01-26T08:00:00Z");
    // The snooze ran out on the 24th at 08:05:10; only the 25th and 26th count, the 24th having
    // already rung.
    EXPECT_EQ(apres_report[0].missed, 2);
}

TEST_F(RepetitionTest, ACountOrAnEndFinishesTheSeriesAsAOneOff)
{
    const auto r = moteur.creer("deux fois", {}, "2025-01-16T09:00:00Z", "normal", "FREQ=DAILY;COUNT=2");
    a("2025-01-16T09:00:01Z");
    moteur.tick();
    // Each Done uses up one of the count: 2 becomes 1, and the next ends the series.
    EXPECT_EQ(moteur.terminer(r.id).recurrence, "FREQ=DAILY;COUNT=1;BYHOUR=9;BYMINUTE=0");
    a("2025-01-17T09:00:01Z");
    moteur.tick();
    EXPECT_EQ(moteur.terminer(r.id).status, "done");

    const auto jusqu = moteur.creer("fin", {}, "2025-01-16T09:00:00Z", "normal", "FREQ=DAILY;UNTIL=20250116T235959");
    a("2025-01-16T09:00:01Z");
    moteur.tick();
    // The next occurrence, 17 January at 09:00, lies beyond the UNTIL, so none is left.
    EXPECT_EQ(moteur.terminer(jusqu.id).status, "done");
}

TEST_F(RepetitionTest, EditingTheTextKeepsTheRuleANewTimeReplacesOrEndsIt)
{
    const auto r = moteur.creer("réunion", {}, "2025-01-20T09:00:00Z", "normal", "FREQ=WEEKLY;BYDAY=MO");
    // The true that turns a one-off reminder into a memo leaves a repeating one with its rule and
    // its due time.
    const auto texte = moteur.modifier(r.id, "réunion d'équipe", {}, true);
    EXPECT_EQ(texte.recurrence, r.recurrence);
    EXPECT_EQ(texte.due_at, r.due_at);
    EXPECT_EQ(texte.kind, "reminder");

    // The 16th is a Thursday, so the first due time moves to Friday the 17th.
    const auto autre = moteur.modifier(r.id, "réunion", "2025-01-16T10:00:00Z", false, "FREQ=WEEKLY;BYDAY=FR");
    EXPECT_EQ(autre.due_at, "2025-01-17T10:00:00Z");
    EXPECT_EQ(autre.recurrence, "FREQ=WEEKLY;BYDAY=FR;BYHOUR=10;BYMINUTE=0");

    // A new time given without a rule ends the repetition, and the date is taken as it is.
    const auto une_fois = moteur.modifier(r.id, "réunion", "2025-01-16T10:00:00Z");
    EXPECT_FALSE(une_fois.repete());
    EXPECT_EQ(une_fois.due_at, "2025-01-16T10:00:00Z");
}

TEST_F(RepetitionTest, BadRulesAreRefusedAndARuleBrokenInTheStoreMakesAOneOff)
{
    EXPECT_THROW(moteur.creer("x", {}, "2025-01-16T09:00:00Z", "normal", "FREQ=SECONDLY"), ValeurInvalide);
    EXPECT_THROW(moteur.creer("x", {}, {}, "normal", "FREQ=DAILY"), ValeurInvalide);
    EXPECT_TRUE(store.lister().empty());

    auto r = moteur.creer("cassé", {}, "2025-01-16T09:00:00Z", "normal", "FREQ=DAILY");
    // 30 February never comes, so the rule has no occurrence. It is written through the store
    // because creer refuses bad rules.
    r.recurrence = "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30";
    store.upsert(r);
    a("2025-01-16T09:00:01Z");
    EXPECT_EQ(moteur.tick().size(), 1u);
    // With no next occurrence to find, Done closes the record and drops the rule instead of
    // throwing.
    const auto fini = moteur.terminer(r.id);
    EXPECT_EQ(fini.status, "done");
    EXPECT_FALSE(fini.repete());
}

} // namespace
