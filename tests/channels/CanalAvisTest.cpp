/*
 * Drives CanalAvis against a real MoteurRappels on a temporary database and a clock moved by hand,
 * and compares the notices it shows and closes with an exact list. A refresh advances the clock,
 * ticks the engine and hands the ringing reminders to the channel, which has to work out what
 * changed since the previous refresh. BureauNote stands for the desktop and keeps the calls in
 * order, so a missing, repeated or misplaced call fails a test.
 */
#include "channels/CanalAvis.h"
#include "core/engine/MoteurRappels.h"
#include "core/store/Storage.h"
#include "support/HorlogeTest.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zeltra;
using namespace std::chrono_literals;

namespace
{

// What the channel asked of the desktop, in order: "+text" shown, "-id" closed.
class BureauNote : public NotificationsBureau
{
public:
    void montrer(const Avis& avis) override { appels.push_back("+" + avis.titre); }
    void fermer(const std::string& cle) override { appels.push_back("-" + cle); }
    std::vector<std::string> appels;
};

class CanalAvisTest : public ::testing::Test
{
protected:
    test::RepertoireTemporaire dossier;
    test::HorlogeTest horloge{"2025-01-15T13:00:00Z"};
    Storage store{dossier / "pinola.sqlite3", horloge.horloge()};
    MoteurRappels moteur{store, horloge.horloge()};
    BureauNote bureau;
    // Declared after the desktop it refers to, so it is destroyed first: its destructor still
    // calls fermer for what is shown. The function falls back to the body for an untitled
    // reminder, hence "+appeler Pierre" but "+Banque" for the body "virement".
    std::unique_ptr<CanalAvis> canal = std::make_unique<CanalAvis>(bureau, [](const Rappel& r) {
        Avis avis;
        avis.cle = r.id;
        avis.titre = r.title.empty() ? r.body : r.title;
        return avis;
    });

    std::vector<std::string> rafraichir(std::chrono::seconds apres = 0s)
    {
        horloge.avancer(apres);
        // Cleared after the clock moves and before the tick, so the result holds the calls of this
        // refresh alone.
        bureau.appels.clear();
        canal->notifier(moteur.tick());
        return bureau.appels;
    }
};

using Appels = std::vector<std::string>;

} // namespace

TEST_F(CanalAvisTest, ShownWhenItStartsRingingClosedWhenItStopsWhateverStoppedIt)
{
    const auto pierre = moteur.creer("appeler Pierre", "", horloge() + 1min);
    const auto banque = moteur.creer("virement", "Banque", horloge() + 2min);
    EXPECT_EQ(rafraichir(), Appels{});
    EXPECT_EQ(rafraichir(61s), Appels{"+appeler Pierre"});
    EXPECT_EQ(rafraichir(1s), Appels{});
    EXPECT_EQ(rafraichir(60s), Appels{"+Banque"});

    // Snoozed for 300 s, which is the 5min the clock is moved by further down to make it ring
    // again.
    moteur.reporter(pierre.id, 300);
    EXPECT_EQ(rafraichir(), Appels{"-" + pierre.id});
    moteur.terminer(banque.id);
    EXPECT_EQ(rafraichir(), Appels{"-" + banque.id});
    // Ringing again after the snooze: shown again (the desktop replaces it).
    EXPECT_EQ(rafraichir(5min), Appels{"+appeler Pierre"});
    moteur.supprimer(pierre.id);
    EXPECT_EQ(rafraichir(), Appels{"-" + pierre.id});
}

TEST_F(CanalAvisTest, TurnedOffItWithdrawsWhatIsShownAndOnAgainShowsWhatRings)
{
    const auto rappel = moteur.creer("appeler Pierre", "", horloge() + 1s);
    EXPECT_EQ(rafraichir(2s), Appels{"+appeler Pierre"});
    // No refresh follows here: the closing must come from activer itself, not from the next tick.
    bureau.appels.clear();
    canal->activer(false);
    EXPECT_EQ(bureau.appels, Appels{"-" + rappel.id});
    EXPECT_EQ(rafraichir(1s), Appels{});
    canal->activer(true);
    EXPECT_EQ(rafraichir(1s), Appels{"+appeler Pierre"});

    // Leaving: nothing stays on the desktop for a program gone.
    bureau.appels.clear();
    canal.reset();
    EXPECT_EQ(bureau.appels, Appels{"-" + rappel.id});
}
