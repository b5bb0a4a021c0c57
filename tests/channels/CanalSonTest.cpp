/*
 * Checks when CanalSon rings: once when reminders start ringing, then every minute for an urgent
 * one, up to ten times. The tests move a manual clock in small steps, tick the engine at each step
 * and pass the ringing reminders to the channel. SonnerieComptee counts the sounds. The clock is
 * shared by the store, the engine and the channel, so due times and repeats are measured on the
 * same time.
 */
#include "channels/CanalSon.h"
#include "core/engine/MoteurRappels.h"
#include "core/store/Storage.h"
#include "support/HorlogeTest.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

using namespace zeltra;
using namespace std::chrono_literals;

namespace
{

class SonnerieComptee : public Sonnerie
{
public:
    void sonner() override { ++fois; }
    int fois = 0;
};

class CanalSonTest : public ::testing::Test
{
protected:
    test::RepertoireTemporaire dossier;
    test::HorlogeTest horloge{"2025-01-15T13:00:00Z"};
    Storage store{dossier / "pinola.sqlite3", horloge.horloge()};
    MoteurRappels moteur{store, horloge.horloge()};
    SonnerieComptee sonnerie;
    CanalSon canal{sonnerie, horloge.horloge()};

    // Ticks every `pas` for `duree`, as the application does; the rings heard.
    int ticks(std::chrono::seconds duree, std::chrono::seconds pas = 5s)
    {
        // Returns the difference, not the total, so a test states just the rings of its own
        // stretch of time.
        const int avant = sonnerie.fois;
        for (auto passe = 0s; passe < duree; passe += pas) {
            // The clock moves before the tick, so a call for 50 s makes ten ticks, the first at 5
            // s and the last at 50 s.
            horloge.avancer(pas);
            canal.notifier(moteur.tick());
        }
        return sonnerie.fois - avant;
    }
};

} // namespace

TEST_F(CanalSonTest, SoundsOnceWhenRemindersStartRingingAndAgainAfterASnooze)
{
    const auto premier = moteur.creer("appeler Pierre", "", horloge() + 1min);
    moteur.creer("payer le loyer", "", horloge() + 1min, "important");
    EXPECT_EQ(ticks(50s), 0);
    // Two reminders falling due together: one sound.
    EXPECT_EQ(ticks(20s), 1);
    EXPECT_EQ(ticks(10min), 0);

    moteur.reporter(premier.id, 300);
    // Passes the list without moving the clock, so the channel sees the snoozed reminder leave.
    // Its return 300 s later is then a new ring: silent for 4 min, heard within the next 2.
    canal.notifier(moteur.visibles());
    EXPECT_EQ(ticks(4min), 0);
    EXPECT_EQ(ticks(2min), 1);
}

TEST_F(CanalSonTest, AnUrgentReminderSoundsEveryMinuteTenTimesAtMostAndStopsAtOnceWhenDone)
{
    const auto urgent = moteur.creer("four allumé", "", horloge() + 1s, "urgent");
    // Due at 1 s, it is first heard at the 5 s tick. The repeat is counted from there: nothing up
    // to 60 s, then a ring at 65 s.
    EXPECT_EQ(ticks(5s), 1);
    EXPECT_EQ(ticks(55s), 0);
    EXPECT_EQ(ticks(5s), 1);
    // Ten in all, however long it rings.
    EXPECT_EQ(ticks(30min), 8);

    const auto autre = moteur.creer("fuite d'eau", "", horloge() + 1s, "urgent");
    EXPECT_EQ(ticks(5s), 1);
    EXPECT_EQ(ticks(60s), 1);
    moteur.terminer(autre.id);
    canal.notifier(moteur.visibles());
    EXPECT_EQ(ticks(10min), 0);
    // The first urgent reminder still rings, so the silence above comes from its ten sounds being
    // used up, not from its absence.
    EXPECT_EQ(moteur.visibles().front().id, urgent.id);
}

TEST_F(CanalSonTest, SilentWhileOffAndTurningItOnDoesNotSoundAgainWhatAlreadyRang)
{
    canal.activer(false);
    moteur.creer("appeler Pierre", "", horloge() + 1s);
    moteur.creer("four allumé", "", horloge() + 1s, "urgent");
    // While off, the urgent reminder's turns at 5, 65 and 125 s pass unheard but still set the
    // rhythm. The next falls at 185 s: after the 30 s that end at 180 s, and within the 10 s that
    // follow.
    EXPECT_EQ(ticks(150s), 0);
    canal.activer(true);
    EXPECT_EQ(ticks(30s), 0);
    // The urgent one's repeats go on where they are.
    EXPECT_EQ(ticks(10s), 1);
    moteur.creer("nouveau", "", horloge() + 1s);
    EXPECT_EQ(ticks(5s), 1);
}
