/*
 * Checks how CanalBureau paints the note window and chooses between showing, hiding and raising
 * it. A refresh passes the reminders ringing at this tick to the channel, which fills the upcoming
 * and notes sections from the engine, calls afficher, then makes one call on the window according
 * to EtatPinola. The state object is shared between the fixture and the channel, so a test can
 * hide the note as a user would and see the next refresh obey. FenetreFactice records calls and
 * contents, and keeps the page reader the channel gives it so that a test can ask for another
 * stretch of a long section.
 */
#include "channels/CanalBureau.h"
#include "core/engine/MoteurRappels.h"
#include "core/store/Storage.h"
#include "core/store/VeilleStockage.h"
#include "support/HorlogeTest.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zeltra;
using namespace std::chrono_literals;

namespace
{

// Reduces reminders to their texts in the order received, so a whole section can be compared with
// a literal list, order included.
std::vector<std::string> bodies(const std::vector<Rappel>& rappels)
{
    std::vector<std::string> b;
    for (const auto& r : rappels)
        b.push_back(r.body);
    return b;
}

// Records what the channel asks of the window, in order.
class FenetreFactice : public FenetreNote
{
public:
    std::vector<std::string> appels;
    std::vector<std::vector<std::string>> listes; // last afficher: sonnent, a_venir, notes
    // When set, afficher throws before it records anything, as a window that is gone would.
    bool echouer = false;

    void show() override { appels.push_back("show"); }
    void hide() override { appels.push_back("hide"); }
    void raise_for_alert() override { appels.push_back("raise_for_alert"); }
    void restore_position() override { appels.push_back("restore_position"); }
    void save_position() override { appels.push_back("save_position"); }
    void startup() override { appels.push_back("startup"); }
    PageListe a_venir;
    LecteurPages lecteur;

    void afficher(const std::vector<Rappel>& s, const PageListe& a, const PageListe& n) override
    {
        if (echouer)
            throw std::runtime_error("fenêtre détruite");
        appels.push_back("afficher");
        listes = {bodies(s), bodies(a.rappels), bodies(n.rappels)};
        a_venir = a;
    }
    // Kept so that a test can call it later, the way the window does when the note is scrolled.
    void lire_pages(LecteurPages l) override { lecteur = std::move(l); }
    void confirmer(const std::string&, int) override {}
    void signaler(const std::string&, int) override {}
    void ecoute(bool, const std::optional<std::string>&) override {}
    void inserer_texte(const std::string&) override {}
    void focus_saisie() override {}
    std::string mode_fenetre() const override { return "splash"; }
};

class CanalBureauTest : public ::testing::Test
{
protected:
    test::RepertoireTemporaire dossier;
    test::HorlogeTest horloge{"2025-01-15T13:00:00Z"};
    Storage store{dossier / "pinola.sqlite3", horloge.horloge()};
    MoteurRappels moteur{store, horloge.horloge()};
    FenetreFactice fenetre;
    EtatPinola etat;
    // Built with the address of the engine, which the channel asks for the upcoming and notes
    // sections; without it both stay empty, as a later test shows.
    CanalBureau canal{fenetre, etat, &moteur};

    // One refresh as the application's tick does it; the calls it made.
    std::vector<std::string> rafraichir()
    {
        fenetre.appels.clear();
        canal.notifier(moteur.tick());
        return fenetre.appels;
    }
};

using Appels = std::vector<std::string>;

} // namespace

TEST_F(CanalBureauTest, Names)
{
    EXPECT_EQ(canal.nom(), "desktop");
    // Called through the base class to check that the override is reached there too, while the
    // base keeps its own NOM.
    EXPECT_EQ(static_cast<CanalNotification&>(canal).nom(), "desktop");
    EXPECT_EQ(CanalNotification::NOM, "base");
}

TEST_F(CanalBureauTest, PaintsThreeSectionsThenShowsWithoutFlash)
{
    moteur.creer("plus tard", "", horloge() + 2h);
    moteur.creer("une note");
    EXPECT_EQ(rafraichir(), (Appels{"afficher", "show"}));
    // The sections are compared in the order ringing, upcoming, notes. Nothing is due yet, so the
    // first is empty and the window is shown without being raised.
    EXPECT_EQ(fenetre.listes, (std::vector<std::vector<std::string>>{{}, {"plus tard"}, {"une note"}}));
}

TEST_F(CanalBureauTest, RaisesOnceForNewAlertThenShowsOrKeepsHidden)
{
    moteur.creer("bientôt", "", horloge() + 1min);
    moteur.creer("encore après", "", horloge() + 10min);
    EXPECT_EQ(rafraichir(), (Appels{"afficher", "show"}));

    // Two minutes pass the reminder due at 1 min and leave the one due at 10 min upcoming. The
    // raise happens on the refresh where the alert is new; the next refresh has the same ringing
    // list and gets a plain show.
    horloge.avancer(2min);
    EXPECT_EQ(rafraichir(), (Appels{"afficher", "raise_for_alert"}));
    EXPECT_EQ(fenetre.listes[0], (std::vector<std::string>{"bientôt"}));
    EXPECT_EQ(fenetre.listes[1], (std::vector<std::string>{"encore après"}));
    EXPECT_EQ(rafraichir(), (Appels{"afficher", "show"}));

    // Hiding wins over a reminder that already rang: "bientôt" still rings, yet the next two
    // refreshes keep the window hidden.
    etat.masquer();
    EXPECT_EQ(rafraichir(), (Appels{"afficher", "hide"}));
    EXPECT_EQ(rafraichir(), (Appels{"afficher", "hide"}));

    // The clock is now 12 min past the start, so the reminder due at 10 min begins to ring. A new
    // alert overrides the hidden state and moves it to "alerte".
    horloge.avancer(10min);
    EXPECT_EQ(rafraichir(), (Appels{"afficher", "raise_for_alert"}));
    EXPECT_EQ(etat.etat(), "alerte");
}

TEST_F(CanalBureauTest, WithoutEngineOnlyTheRingingSection)
{
    moteur.creer("note ignorée");
    // Due one minute in the past, so it already rings at the first tick.
    const auto r = moteur.creer("sonne", "", horloge() - 1min);
    // Given no engine, the channel has just the list passed to notifier: the stored note must not
    // appear, but the alert still raises the window.
    CanalBureau seul{fenetre, etat};
    seul.notifier(moteur.tick());
    EXPECT_EQ(fenetre.listes, (std::vector<std::vector<std::string>>{{"sonne"}, {}, {}}));
    EXPECT_EQ(fenetre.appels, (Appels{"afficher", "raise_for_alert"}));
}

TEST_F(CanalBureauTest, WithAWatchListsFollowCommitsFromAnyConnection)
{
    VeilleStockage veille{store};
    // With a watch, the channel has to notice that the database changed, whoever wrote to it,
    // before its lists can be trusted to be current. The first notifier fills them, so the later
    // ones show whether they are read again.
    CanalBureau veilleur{fenetre, etat, &moteur, &veille};
    moteur.creer("une note");
    veilleur.notifier(moteur.tick());
    EXPECT_EQ(fenetre.listes[2], (std::vector<std::string>{"une note"}));

    // Written by another program on the same file.
    Storage autre{store.chemin()};
    MoteurRappels ailleurs{autre, horloge.horloge()};
    ailleurs.creer("plus tard", "", horloge() + 2h);
    // Keeps the two notes from being created at the same instant, since the expected list fixes
    // their order.
    horloge.avancer(1s);
    const auto n = ailleurs.creer("autre note");
    veilleur.notifier(moteur.tick());
    EXPECT_EQ(fenetre.listes, (std::vector<std::vector<std::string>>{{}, {"plus tard"}, {"une note", "autre note"}}));

    // A deletion made through the other connection must be noticed as well as an addition.
    ailleurs.supprimer(n.id);
    veilleur.notifier(moteur.tick());
    EXPECT_EQ(fenetre.listes[2], (std::vector<std::string>{"une note"}));
}

TEST_F(CanalBureauTest, WindowFailureReachesTheCaller)
{
    fenetre.echouer = true;
    // The channel lets the window's exception through instead of swallowing it, so its caller has
    // to be ready for one.
    EXPECT_THROW(canal.notifier({}), std::runtime_error);
}

// A long scheduled section: the note is handed one stretch, reads the others
// through the channel, and a reminder added alone far down comes with its
// stretch; several added at once move nothing.
TEST_F(CanalBureauTest, HandsTheNoteAStretchOfALongSection)
{
    std::vector<Rappel> lot;
    for (int i = 0; i < 1000; ++i) {
        ChampsRappel c;
        c.body = "r" + std::to_string(i);
        c.kind = std::string{RAPPEL};
        c.status = "scheduled";
        // One reminder a minute from 10 min on, so r0 to r999 are in due order and a reminder's
        // number is also its place in the section.
        c.due_at = iso(horloge() + std::chrono::minutes{10 + i});
        lot.emplace_back(std::move(c), horloge());
    }
    store.upsert_tous(lot);
    rafraichir();
    EXPECT_EQ(fenetre.a_venir.total, 1000U);
    EXPECT_EQ(fenetre.a_venir.debut, 0U);
    ASSERT_EQ(fenetre.a_venir.rappels.size(), PageListe::TAILLE);
    EXPECT_EQ(fenetre.a_venir.rappels.front().body, "r0");

    ASSERT_TRUE(fenetre.lecteur);
    // Asking from 900 would leave just 100 reminders, so the start is pulled back to 800 and the
    // stretch holds the 200 from r800 to r999.
    const auto page = fenetre.lecteur(SectionListe::a_venir, 900);
    EXPECT_EQ(page.debut, 800U) << "the last stretch stays full";
    EXPECT_EQ(page.rappels.front().body, "r800");
    EXPECT_EQ(page.rappels.back().body, "r999");
    rafraichir();
    EXPECT_EQ(fenetre.a_venir.debut, 800U) << "a refresh keeps the stretch the note asked for";

    // Goes back to the top first, so that the reminder added next falls outside the stretch on
    // view and the channel has to move.
    fenetre.lecteur(SectionListe::a_venir, 0);
    // r500 is due at 510 min and r501 at 511 min. This one, at 510 min 30 s, lands between them,
    // at place 501 counted from 0.
    const auto loin = moteur.creer("loin", "", horloge() + std::chrono::minutes{10 + 500} + 30s);
    rafraichir();
    EXPECT_EQ(fenetre.a_venir.a_montrer, loin.id);
    EXPECT_EQ(fenetre.a_venir.total, 1001U);
    // The exact start of the new stretch is left open. These two bounds require that place 501
    // lies inside it, which also makes the subtraction used as an index below valid.
    EXPECT_LE(fenetre.a_venir.debut, 501U);
    EXPECT_GT(fenetre.a_venir.debut + fenetre.a_venir.rappels.size(), 501U);
    EXPECT_EQ(fenetre.a_venir.rappels[501 - fenetre.a_venir.debut].body, "loin");
    rafraichir();
    EXPECT_EQ(fenetre.a_venir.a_montrer, "") << "brought into view once";

    const auto debut = fenetre.a_venir.debut;
    // Both are due before r0 and so go in ahead of the stretch on view. Two additions in one
    // refresh name no reminder to show, and the start index stays where it was.
    moteur.creer("premier", "", horloge() + 5min);
    moteur.creer("second", "", horloge() + 6min);
    rafraichir();
    EXPECT_EQ(fenetre.a_venir.a_montrer, "");
    EXPECT_EQ(fenetre.a_venir.debut, debut);
}
