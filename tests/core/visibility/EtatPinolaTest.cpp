/*
 * Plays scripted sequences of reminder lists, hides and shows against an EtatPinola, and checks
 * the state name, the visibility and the answer of rappels() after each step. One object lives
 * through a whole scenario, so what a step must give depends on the steps before it. A list
 * answers true when it holds a reminder that the previous list lacked, or a known one with another
 * server version; an unchanged or shorter list answers false and leaves a hidden note hidden.
 */
#include "core/visibility/EtatPinola.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zeltra;

namespace
{

// The source and remote fields are filled only when a version is given, so sonne("zc:1", 3) and
// sonne("zc:1", 4) differ in remote_version alone.
Rappel sonne(const std::string& id, std::optional<std::int64_t> version = std::nullopt)
{
    ChampsRappel c;
    c.id = id;
    c.body = "rappel " + id;
    c.status = "active";
    c.due_at = "2025-01-15T12:00:00Z";
    if (version) {
        c.source = "zeltra_core";
        c.remote_id = id;
        c.remote_version = version;
    }
    return Rappel{c};
}

// One refresh or user action and what must follow it.
struct Pas {
    std::string action; // "rappels", "masquer" or "montrer"
    std::vector<Rappel> liste;
    // Expected answer of rappels(). It must be false for "masquer" and "montrer", because jouer()
    // takes no result from those calls.
    bool reponse;
    std::string_view etat;
};

void jouer(const std::vector<Pas>& scenario)
{
    EtatPinola etat;
    for (std::size_t i = 0; i < scenario.size(); ++i) {
        const auto& pas = scenario[i];
        // The expectations sit in a loop, so this trace is what tells which step of the scenario
        // failed.
        SCOPED_TRACE("step " + std::to_string(i) + " " + pas.action);
        bool reponse = false;
        if (pas.action == "rappels")
            reponse = etat.rappels(pas.liste);
        else if (pas.action == "masquer")
            etat.masquer();
        else
            etat.montrer();
        EXPECT_EQ(reponse, pas.reponse);
        EXPECT_EQ(etat.etat(), pas.etat);
        // Visibility has no column of its own: "normal" and "alerte" both imply visible, and only
        // MASQUE implies hidden.
        EXPECT_EQ(etat.visible(), pas.etat != EtatPinola::MASQUE);
    }
}

} // namespace

TEST(EtatPinola, StartsShownWithNothingSeen)
{
    EtatPinola etat;
    EXPECT_EQ(etat.etat(), "normal");
    EXPECT_TRUE(etat.visible());
    EXPECT_TRUE(etat.ids().empty());
}

TEST(EtatPinola, RaisesOnlyForReminderNotRingingLastTime)
{
    const auto a = sonne("a"), b = sonne("b");
    jouer({
        {"rappels", {}, false, "normal"},
        {"rappels", {a, b}, true, "alerte"},
        {"rappels", {a, b}, false, "alerte"},
        {"rappels", {b, a}, false, "alerte"},
        {"rappels", {a}, false, "alerte"},
        {"rappels", {a, b}, true, "alerte"}, // b left and came back: new again
        {"rappels", {}, false, "normal"},
        {"montrer", {}, false, "normal"},
    });
}

TEST(EtatPinola, HiddenNoteWakesOnlyForNewRinging)
{
    const auto a = sonne("a"), b = sonne("b"), c = sonne("c");
    jouer({
        {"rappels", {a, b}, true, "alerte"},
        {"masquer", {}, false, "masque"},
        {"rappels", {a, b}, false, "masque"},
        {"rappels", {a, b}, false, "masque"},
        {"rappels", {a, b, c}, true, "alerte"},
        {"masquer", {}, false, "masque"},
        {"rappels", {a, c}, false, "masque"},   // b snoozed: leaves the list
        {"rappels", {a, b, c}, true, "alerte"}, // ... and rings again
        {"masquer", {}, false, "masque"},
        {"rappels", {}, false, "masque"},
        {"montrer", {}, false, "normal"},
    });
}

TEST(EtatPinola, NewServerVersionCountsAsNewAlert)
{
    jouer({
        {"rappels", {sonne("zc:1", 3)}, true, "alerte"},
        {"masquer", {}, false, "masque"},
        {"rappels", {sonne("zc:1", 3)}, false, "masque"},
        {"rappels", {sonne("zc:1", 4)}, true, "alerte"},
    });
}

TEST(EtatPinola, ShowFollowsLastRingingList)
{
    const auto a = sonne("a");
    jouer({
        {"masquer", {}, false, "masque"},
        {"rappels", {a}, true, "alerte"},
        {"masquer", {}, false, "masque"},
        {"montrer", {}, false, "alerte"},
    });
    // jouer() keeps its object to itself, so the ids, expected in list order, are read from a
    // separate one.
    EtatPinola etat;
    etat.rappels({sonne("x"), sonne("y")});
    EXPECT_EQ(etat.ids(), (std::vector<std::string>{"x", "y"}));
}
