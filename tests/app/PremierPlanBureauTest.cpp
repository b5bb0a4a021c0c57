// The running note under another program's window, as the user works in
// that program: each refresh brings the note back above it, and so does a
// reminder that starts ringing, while the keyboard stays where the user
// typed. The other window is another X client's (xmessage), so the note's
// requests travel on its own connection and only reach the server if the
// note sends them.
#include "app/support/NoteReelle.h"
#include "support/Enfant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::Controle;
using zeltra::test::shell;

namespace
{

std::string premiere_ligne(const std::string& texte)
{
    return texte.substr(0, texte.find('\n'));
}

// The managed windows from the bottom of the stack to its top, as the window
// manager publishes them.
std::vector<unsigned long> pile()
{
    const std::string sortie = shell("xprop -root _NET_CLIENT_LIST_STACKING").first;
    std::vector<unsigned long> fenetres;
    const auto diese = sortie.find('#');
    if (diese == std::string::npos)
        return fenetres;
    std::istringstream liste(sortie.substr(diese + 1));
    for (std::string mot; std::getline(liste, mot, ',');)
        fenetres.push_back(std::stoul(mot, nullptr, 0));
    return fenetres;
}

// Whether `dessus` stands above `dessous` in the stack.
bool au_dessus(unsigned long dessus, unsigned long dessous)
{
    const auto fenetres = pile();
    const auto haut = std::find(fenetres.begin(), fenetres.end(), dessus);
    const auto bas = std::find(fenetres.begin(), fenetres.end(), dessous);
    return haut != fenetres.end() && bas != fenetres.end() && haut > bas;
}

unsigned long focus()
{
    return std::stoul("0" + premiere_ligne(shell("xdotool getwindowfocus").first));
}

} // namespace

class PremierPlan : public ::testing::TestWithParam<const char*>
{
};

TEST_P(PremierPlan, TheNoteComesBackAboveAnotherProgramAtEachRefreshAndAtAnAlertWithoutItsKeyboard)
{
    const std::string langue = GetParam();
    zeltra::test::NoteReelle note;
    const auto config = note.dossier / "home/.config/zeltra-memo/config.json";
    std::filesystem::create_directories(config.parent_path());
    std::ofstream(config) << R"({"langue": ")" << langue << R"(", "onboarding_fait": true})";
    note.demarrer();
    std::vector<std::string> ids;
    ASSERT_TRUE(attendre_que([&] { return !(ids = note.fenetres("Zeltra Memo")).empty(); })) << note.journal();
    const unsigned long pinola = std::stoul(ids.front());
    const Controle g = zeltra::test::geometrie_x(ids.front());

    // Placed over the whole note, and given the keyboard by the window manager.
    const std::string place = std::to_string(g.largeur + 40) + "x" + std::to_string(g.hauteur + 40) + "+" +
                              std::to_string(g.x - 20) + "+" + std::to_string(g.y - 20);
    zeltra::test::Enfant autre({"xmessage", "-geometry", place, "-title", "autre-programme", "autre programme"});
    const std::string id_autre =
        premiere_ligne(shell("timeout 10 xdotool search --sync --onlyvisible --name '^autre-programme$'").first);
    ASSERT_FALSE(id_autre.empty()) << "xmessage did not show";
    const unsigned long fenetre_autre = std::stoul(id_autre);
    auto activer_autre = [&] {
        ASSERT_EQ(shell("timeout 10 xdotool windowactivate --sync " + id_autre).second, 0);
        ASSERT_EQ(focus(), fenetre_autre);
    };

    // At the next refresh.
    activer_autre();
    EXPECT_TRUE(attendre_que([&] { return au_dessus(pinola, fenetre_autre); }, 5s)) << "the refresh never raised it";
    note.capture("premier-plan-rafraichissement-" + langue);
    EXPECT_EQ(focus(), fenetre_autre);

    // A reminder that starts ringing while the other program is on top again.
    ASSERT_EQ(note.zm("note appeler Jean --dans 4s").second, 0);
    activer_autre();
    ASSERT_TRUE(note.attendre("termine", true, 20s)) << note.journal();
    EXPECT_TRUE(attendre_que([&] { return au_dessus(pinola, fenetre_autre); }, 5s)) << "the alert did not raise it";
    EXPECT_EQ(focus(), fenetre_autre);
    note.capture("premier-plan-alerte-" + langue);

    // While it rings it stays above the other program, well past the
    // alert's own moment above the others, without a single drop.
    int dessous = 0;
    for (int i = 0; i < 40; ++i) {
        dessous += au_dessus(pinola, fenetre_autre) ? 0 : 1;
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(dessous, 0) << "times seen under the other program while it rang, of 40";
    EXPECT_EQ(focus(), fenetre_autre);

    // Done from the command line: back among the windows, and the refreshes
    // still keep it in view.
    EXPECT_EQ(note.zm("terminer " + note.id_de("appeler Jean")).second, 0);
    ASSERT_TRUE(note.attendre("termine", false)) << note.journal();
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(attendre_que([&] { return au_dessus(pinola, fenetre_autre); }, 5s)) << "it went under for good";
    EXPECT_EQ(focus(), fenetre_autre);
    EXPECT_TRUE(note.en_vie()) << note.journal();
}

INSTANTIATE_TEST_SUITE_P(Langues, PremierPlan, ::testing::Values("fr", "en", "es"));
