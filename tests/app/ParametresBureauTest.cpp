// The settings window of the running program on a real display: opened from
// the note and from the command file on the right tab, one window at most,
// rebuilt in the chosen language where it stood, even partly off screen.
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

// The X windows of the program whose title ends with `titre`.
std::vector<std::string> fenetres(const zeltra::test::NoteReelle& note, const std::string& titre)
{
    std::istringstream liste(
        shell("xdotool search --all --onlyvisible --pid " + std::to_string(note.pid()) + " --name '" + titre + "$'")
            .first);
    std::vector<std::string> ids;
    for (std::string id; std::getline(liste, id);)
        if (!id.empty())
            ids.push_back(id);
    return ids;
}

// Where the window manager put the window: "x,y".
std::string position(const std::string& fenetre)
{
    const auto sortie = shell("xdotool getwindowgeometry --shell " + fenetre).first;
    const auto valeur = [&](const std::string& cle) {
        const auto debut = sortie.find(cle + "=") + cle.size() + 1;
        return sortie.substr(debut, sortie.find('\n', debut) - debut);
    };
    return valeur("X") + "," + valeur("Y");
}

void demander(const zeltra::test::NoteReelle& note, const std::string& mot)
{
    std::ofstream(note.etat() / "commandes", std::ios::app) << mot << "\n";
}

} // namespace

TEST(ParametresBureau, OneWindowOnTheAskedTabRebuiltInTheChosenLanguageWhereItStood)
{
    zeltra::test::NoteReelle note;
    note.demarrer();

    note.cliquer("parametres");
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); })) << note.journal();
    note.capture("parametres-general");
    ASSERT_EQ(fenetres(note, "Settings").size(), 1u);
    note.cliquer("parametres");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(fenetres(note, "Settings").size(), 1u);

    // The tray's About item goes through the command file's word.
    demander(note, "apropos");
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_apropos").has_value(); })) << note.journal();
    EXPECT_FALSE(note.controle("onglet_general").has_value());
    EXPECT_EQ(fenetres(note, "Settings").size(), 1u);
    note.capture("parametres-apropos");
    demander(note, "parametres");
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); }));

    // To the Language tab from the keyboard, the window partly off the top
    // edge (its radios stay reachable by the pointer).
    const auto fenetre = fenetres(note, "Settings").front();
    shell("xdotool windowmove -- " + fenetre + " 200 -40");
    ASSERT_TRUE(attendre_que([&] { return position(fenetre).find(",-") != std::string::npos; })) << position(fenetre);
    const auto avant = position(fenetre);
    note.cliquer("reapparition");
    shell("xdotool key --clearmodifiers ctrl+Tab");
    ASSERT_TRUE(attendre_que([&] { return note.controle("langue_fr").has_value(); })) << note.journal();
    note.capture("parametres-langue");
    // On its circle and label: a radio button spans the tab's width but only
    // answers there.
    auto radio = *note.controle("langue_fr");
    radio.largeur = 40;
    note.cliquer(radio);

    ASSERT_TRUE(attendre_que([&] { return fenetres(note, "glages").size() == 1; }))
        << radio.x << "," << radio.y << " " << radio.largeur << "x" << radio.hauteur << "\n"
        << note.journal();
    EXPECT_TRUE(fenetres(note, "Settings").empty());
    const auto nouvelle = fenetres(note, "glages").front();
    EXPECT_TRUE(attendre_que([&] { return position(nouvelle) == avant; })) << position(nouvelle) << " vs " << avant;
    ASSERT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); }));
    const auto config =
        nlohmann::json::parse(zeltra::test::lire_fichier(note.dossier / "home/.config/zeltra-memo/config.json"));
    EXPECT_EQ(config["langue"], "fr");
    EXPECT_TRUE(note.journal_contient("configuration rechargée")) << note.journal();
    shell("xdotool windowmove " + nouvelle + " 100 100");
    std::this_thread::sleep_for(300ms);
    note.capture("parametres-general-fr");
}
