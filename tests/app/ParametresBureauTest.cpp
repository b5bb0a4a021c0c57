// The settings window of the running program on a real display: opened
// beside the note where the screen has room, from the note and from the
// command file on the right tab, one window at most, rebuilt in the chosen
// language where the user had moved it, even partly off screen, its tabs at
// the same place on the screen.
#include "app/support/NoteReelle.h"
#include "support/LectureFichier.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::shell;

namespace
{

using zeltra::test::Controle;

// A window's frame on the screen: its client's place from xwininfo widened by
// the frame the window manager drew around it.
Controle cadre_x(const std::string& fenetre)
{
    Controle c = zeltra::test::geometrie_x(fenetre);
    std::istringstream bords(shell("xprop -id " + fenetre + " _NET_FRAME_EXTENTS | cut -d= -f2 | tr -d ,").first);
    int gauche = 0, droite = 0, haut = 0, bas = 0;
    bords >> gauche >> droite >> haut >> bas;
    return Controle{fenetre, c.x - gauche, c.y - haut, c.largeur + gauche + droite, c.hauteur + haut + bas, {}, {}};
}

std::string decrire(const Controle& c)
{
    return std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.largeur) + "x" +
           std::to_string(c.hauteur);
}

} // namespace

// On a 1280x800 screen, for a window about 630 pixels wide.
TEST(ParametresBureau, OpensBesideTheNoteWhereTheScreenHasRoomAndAlwaysWhollyOnIt)
{
    enum class Cote { droite, gauche, dessus };
    const struct {
        const char* nom;
        int x, y, largeur, hauteur;
        Cote attendu;
    } cas[] = {
        {"note-a-gauche", 20, 60, 330, 470, Cote::droite},
        {"note-a-droite", 910, 60, 330, 470, Cote::gauche},
        // Room on neither side: against the wider side's edge, over the note.
        {"note-au-milieu", 460, 300, 330, 470, Cote::dessus},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        zeltra::test::NoteReelle note;
        fs::create_directories(note.etat());
        std::ofstream(note.etat() / "positions.json")
            << "{\"principal\": [" << c.x << ", " << c.y << ", " << c.largeur << ", " << c.hauteur
            << "], \"_mise_en_page\": {\"principal\": 2}}";
        note.demarrer();
        const auto fenetre_note =
            shell("xdotool search --all --pid " + std::to_string(note.pid()) + " --name '^Zeltra Memo$' | head -1")
                .first;
        const auto pinola = zeltra::test::geometrie_x(fenetre_note.substr(0, fenetre_note.find('\n')));
        note.cliquer("parametres");
        ASSERT_TRUE(note.attendre("onglet_general")) << note.journal();
        ASSERT_EQ(note.fenetres("Settings").size(), 1u);
        const auto fenetre = note.fenetres("Settings").front();
        const auto a_sa_place = [&] {
            const Controle r = cadre_x(fenetre);
            const bool sur_l_ecran = r.x >= 0 && r.y >= 0 && r.x + r.largeur <= 1280 && r.y + r.hauteur <= 800;
            switch (c.attendu) {
            case Cote::droite:
                return sur_l_ecran && r.x >= pinola.x + pinola.largeur;
            case Cote::gauche:
                return sur_l_ecran && r.x + r.largeur <= pinola.x;
            case Cote::dessus:
                // Wider on its right: the window stands against the right edge.
                return sur_l_ecran && r.x + r.largeur >= 1280 - 16 && r.x > pinola.x;
            }
            return false;
        };
        EXPECT_TRUE(attendre_que(a_sa_place))
            << "note " << decrire(pinola) << ", réglages " << decrire(cadre_x(fenetre));
        note.capture(std::string("parametres-") + c.nom);
    }
}

TEST(ParametresBureau, OneWindowOnTheAskedTabRebuiltInTheChosenLanguageWhereItStood)
{
    zeltra::test::NoteReelle note;
    note.demarrer();

    note.cliquer("parametres");
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); })) << note.journal();
    note.capture("parametres-general");
    // Beside the note, not over it.
    const auto saisie = note.controle("saisie");
    const auto onglets_ouverts = note.controle("onglets_parametres");
    ASSERT_TRUE(saisie && onglets_ouverts);
    EXPECT_LT(onglets_ouverts->x + onglets_ouverts->largeur, saisie->x);
    ASSERT_EQ(note.fenetres("Settings").size(), 1u);
    note.cliquer("parametres");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(note.fenetres("Settings").size(), 1u);

    // The tray's About item goes through the command file's word.
    note.demander("apropos");
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_apropos").has_value(); })) << note.journal();
    EXPECT_FALSE(note.controle("onglet_general").has_value());
    EXPECT_EQ(note.fenetres("Settings").size(), 1u);
    note.capture("parametres-apropos");
    note.demander("parametres");
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); }));

    // To the Language tab from the keyboard, the window moved by the user
    // away from where it opened.
    const auto fenetre = note.fenetres("Settings").front();
    // Where the user sees the tabs: the program's own reading of the screen.
    const auto coin = [&] {
        const auto c = note.controle("onglets_parametres");
        return c ? std::to_string(c->x) + "," + std::to_string(c->y) : std::string();
    };
    const auto ouverte = coin();
    shell("xdotool windowmove " + fenetre + " 150 200");
    ASSERT_TRUE(attendre_que([&] { return coin() != ouverte; })) << coin();
    const auto onglets = coin();
    note.cliquer("reapparition");
    shell("xdotool key --clearmodifiers ctrl+Tab");
    ASSERT_TRUE(attendre_que([&] { return note.controle("langue_fr").has_value(); })) << note.journal();
    note.capture("parametres-langue");
    const auto radio = note.cliquer("langue_fr");

    ASSERT_TRUE(attendre_que([&] { return note.fenetres("glages").size() == 1; }))
        << radio.x << "," << radio.y << " " << radio.largeur << "x" << radio.hauteur << "\n"
        << note.journal();
    EXPECT_TRUE(note.fenetres("Settings").empty());
    const auto nouvelle = note.fenetres("glages").front();
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); }));
    EXPECT_TRUE(attendre_que([&] { return coin() == onglets; })) << coin() << " vs " << onglets;
    const auto config =
        nlohmann::json::parse(zeltra::test::lire_fichier(note.dossier / "home/.config/zeltra-memo/config.json"));
    EXPECT_EQ(config["langue"], "fr");
    EXPECT_TRUE(note.journal_contient("configuration rechargée")) << note.journal();
    note.capture("parametres-general-fr");

    // Partly off the right edge, back to English: the rebuilt window stays
    // where it stood, although a window manager pulls new windows on screen.
    // Asked until it holds: a new window keeps its place a moment after it appears.
    ASSERT_TRUE(attendre_que([&] {
        shell("xdotool windowmove " + nouvelle + " 1000 150");
        return coin() != onglets;
    })) << coin();
    const auto deborde = coin();
    note.cliquer("reapparition");
    shell("xdotool key --clearmodifiers ctrl+Tab");
    note.cliquer("langue_en");
    ASSERT_TRUE(attendre_que([&] { return note.fenetres("Settings").size() == 1; })) << note.journal();
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); }));
    EXPECT_TRUE(attendre_que([&] { return coin() == deborde; })) << coin() << " vs " << deborde;
    note.capture("parametres-deborde");
}
