// Every control of the running program clicked as a user would: the real
// executable on its own X server with openbox (avec-x.sh), real X events
// from xdotool, its controls found through the plan file it keeps when
// asked, outcomes read from the store, the log and the X server.
#include "app/support/NoteReelle.h"
#include "support/Enfant.h"
#include "support/LectureFichier.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>
#include <tuple>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::Controle;
using zeltra::test::shell;

namespace
{

constexpr const char* ARME = "Delete?";
constexpr const char* POUBELLE = "🗑";

// The X window of the program named so, as xdotool numbers it.
// The settings window goes as the window manager closes it, so it covers nothing afterwards.
void fermer_parametres(const zeltra::test::NoteReelle& note)
{
    EXPECT_TRUE(zeltra::test::fermer_par_le_gestionnaire(note.pid(), "Settings"));
    EXPECT_TRUE(zeltra::test::attendre_que([&] { return !note.controle("onglets_parametres").has_value(); }));
}

std::string fenetre_x(const zeltra::test::NoteReelle& note, const std::string& titre)
{
    const auto sortie =
        shell("xdotool search --all --pid " + std::to_string(note.pid()) + " --name '^" + titre + "$'").first;
    return sortie.substr(0, sortie.find('\n'));
}

// Its place on the screen as the X server has it.
std::pair<int, int> position_x(const std::string& fenetre)
{
    const Controle g = zeltra::test::geometrie_x(fenetre);
    return {g.x, g.y};
}

void glisser(const Controle& de, int dx, int dy)
{
    const int x = de.centre_x();
    const int y = de.centre_y();
    std::string commande = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 1";
    for (int i = 1; i <= 4; ++i)
        commande += " mousemove " + std::to_string(x + dx * i / 4) + " " + std::to_string(y + dy * i / 4);
    shell(commande + " mouseup 1");
}

class ControlesTest : public ::testing::Test
{
protected:
    zeltra::test::NoteReelle note;

    bool statut(const std::string& texte, const std::string& attendu) const
    {
        return attendre_que([&] { return note.ligne_de(texte).find(attendu) != std::string::npos; });
    }
    // Waits for the open menu's items.
    std::vector<Controle> menu(std::size_t nombre) const
    {
        std::vector<Controle> actions;
        attendre_que([&] { return (actions = note.actions()).size() == nombre; });
        return actions;
    }
};

} // namespace

TEST_F(ControlesTest, EachSnoozeChoiceAndTheTimeWindowThenTheNoteGoesOnRinging)
{
    note.demarrer();
    for (const char* corps : {"first", "second", "third", "fourth", "fifth", "sixth"})
        ASSERT_EQ(note.zm(std::string("note ") + corps + " --dans 1s").second, 0);
    ASSERT_TRUE(attendre_que([&] { return note.zm("liste").first.find("scheduled") == std::string::npos; }));
    // The reminder of the topmost card in view.
    auto en_haut = [&] {
        std::optional<Controle> c;
        attendre_que([&] { return (c = note.controle("reporter")).has_value(); });
        return c ? c->rappel : std::string();
    };

    // The four durations, one reminder each: the menu's click, the store,
    // the repaint and the note's return all run through without harm.
    const int secondes[] = {300, 600, 1800, 3600};
    for (int i = 0; i < 4; ++i) {
        const auto id = en_haut();
        ASSERT_FALSE(id.empty()) << note.journal();
        note.cliquer("reporter", id);
        const auto actions = menu(5);
        ASSERT_EQ(actions.size(), 5u) << zeltra::test::lire_fichier(note.dossier / "plan");
        if (i == 0)
            note.capture("menu-report");
        note.cliquer(actions[i]);
        EXPECT_TRUE(statut(id, "snoozed")) << note.ligne_de(id);
        EXPECT_TRUE(attendre_que(
            [&] { return note.journal_contient("reporté " + id + " de " + std::to_string(secondes[i]) + " s"); }));
        // The store and the log know before the note has painted the list
        // again: the next card on top is only read once this one has gone.
        ASSERT_TRUE(attendre_que([&] { return !note.controle("reporter", id).has_value(); })) << note.journal();
        ASSERT_TRUE(note.en_vie()) << note.journal();
    }

    // At a set time: the window comes above the note, with the keyboard.
    const auto id = en_haut();
    note.cliquer("reporter", id);
    note.cliquer(menu(5).at(4));
    ASSERT_TRUE(attendre_que([&] { return note.controle("champ_heure").has_value(); }));
    std::this_thread::sleep_for(300ms); // the window manager maps and focuses it
    note.capture("fenetre-heure");
    const auto fenetre = fenetre_x(note, "Snooze until.*");
    ASSERT_FALSE(fenetre.empty());
    const auto pile = shell("xprop -root _NET_CLIENT_LIST_STACKING").first;
    const auto rang = [&](const std::string& x) {
        char hexa[32];
        std::snprintf(hexa, sizeof hexa, "0x%lx", std::stoul(x));
        return pile.find(hexa);
    };
    EXPECT_NE(rang(fenetre), std::string::npos) << pile;
    EXPECT_GT(rang(fenetre), rang(fenetre_x(note, "Zeltra Memo"))) << pile;
    EXPECT_EQ(shell("xprop -id " + fenetre + " _NET_WM_ALLOWED_ACTIONS").first.find("MAXIMIZE"), std::string::npos);
    shell("xdotool key ctrl+a type 25");
    shell("xdotool key Return");
    EXPECT_TRUE(attendre_que([&] {
        const auto erreur = note.controle("erreur_heure");
        return erreur && !erreur->texte.empty();
    }));
    note.capture("fenetre-heure-erreur");
    shell("xdotool key ctrl+a type 23:59");
    shell("xdotool key Return");
    EXPECT_TRUE(statut(id, "snoozed")) << note.ligne_de(id);
    EXPECT_TRUE(attendre_que([&] { return !note.controle("champ_heure"); }));
    ASSERT_TRUE(attendre_que([&] { return !note.controle("reporter", id).has_value(); })) << note.journal();

    // Cancel and Escape close it and change nothing.
    const auto garde = en_haut();
    note.cliquer("reporter", garde);
    note.cliquer(menu(5).at(4));
    note.cliquer("annuler_heure");
    EXPECT_TRUE(attendre_que([&] { return !note.controle("champ_heure"); }));
    note.cliquer("reporter", garde);
    note.cliquer(menu(5).at(4));
    ASSERT_TRUE(attendre_que([&] { return note.controle("champ_heure").has_value(); }));
    std::this_thread::sleep_for(300ms);
    shell("xdotool key Escape");
    EXPECT_TRUE(attendre_que([&] { return !note.controle("champ_heure"); }));
    EXPECT_NE(note.ligne_de(garde).find("active"), std::string::npos);

    // Still ringing what falls due, and done ends one.
    ASSERT_EQ(note.zm("note later --dans 2s").second, 0);
    EXPECT_TRUE(attendre_que([&] { return note.controle("termine", note.id_de("later")).has_value(); }))
        << note.journal();
    note.cliquer("termine", garde);
    EXPECT_TRUE(statut(garde, "done"));
    EXPECT_TRUE(note.en_vie());
    EXPECT_EQ(note.journal().find("CRITICAL"), std::string::npos) << note.journal();
}

TEST_F(ControlesTest, ARingBringsBackTheNoteScrolledDownAndHiddenWithItsCardInView)
{
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(note.zm("note 'plus tard " + std::to_string(i) + "' --dans " + std::to_string(i) + "h").second, 0);
    note.demarrer();
    // Down to the bottom with the wheel over the note.
    const auto premier = note.id_de("plus tard 1");
    ASSERT_TRUE(note.attendre("a_venir")) << note.journal();
    const Controle saisie = *note.controle("saisie");
    shell("xdotool mousemove " + std::to_string(saisie.centre_x()) + " " + std::to_string(saisie.centre_y()) +
          " click --repeat 40 --delay 30 5");
    ASSERT_TRUE(attendre_que([&] { return !note.controle("corps", premier).has_value(); }))
        << "the wheel did not scroll the list";
    EXPECT_EQ(note.zm("masquer").second, 0);
    ASSERT_TRUE(note.attendre("saisie", false)) << note.journal();

    ASSERT_EQ(note.zm("note 'appeler Jean' --dans 2s").second, 0);
    EXPECT_TRUE(attendre_que([&] { return note.controle("termine", note.id_de("appeler Jean")).has_value(); }, 20s))
        << "the ringing card is out of view\n"
        << note.journal();
    note.capture("sonnerie-apres-defilement");
}

TEST_F(ControlesTest, EditCancelSaveAndDeleteInTwoClicksWithNothingMovingUnderThePointer)
{
    ASSERT_EQ(note.zm("note buy milk").second, 0);
    ASSERT_EQ(note.zm("note dentist --dans 3h").second, 0);
    note.demarrer();
    const auto lait = note.id_de("buy milk");
    const auto dentiste = note.id_de("dentist");

    // The pencil puts the sentence back; Return saves the new one.
    note.cliquer("crayon", lait);
    ASSERT_TRUE(attendre_que([&] { return note.controle("lbl_edition").has_value(); }));
    shell("xdotool key ctrl+a type --delay 15 'buy oat milk'");
    shell("xdotool key Return");
    EXPECT_TRUE(attendre_que([&] { return !note.ligne_de("buy oat milk").empty(); })) << note.zm("liste").first;
    EXPECT_EQ(note.id_de("buy oat milk"), lait);

    // Cancel leaves it as it was.
    note.cliquer("crayon", dentiste);
    ASSERT_TRUE(attendre_que([&] { return note.controle("btn_annuler_edition").has_value(); }));
    note.cliquer("btn_annuler_edition");
    EXPECT_TRUE(attendre_que([&] { return !note.controle("lbl_edition"); }));
    EXPECT_NE(note.ligne_de("dentist").find("scheduled"), std::string::npos);

    // The save button takes the typed sentence.
    note.cliquer("saisie");
    shell("xdotool type --delay 15 'water the plants'");
    note.cliquer("btn_valider");
    EXPECT_TRUE(attendre_que([&] { return !note.ligne_de("water the plants").empty(); }));

    // One click arms the bin without moving it or the pencil; it runs out.
    note.capture("liste");
    const auto crayon = *note.controle("crayon", dentiste);
    const auto bin = note.cliquer("poubelle", dentiste);
    ASSERT_TRUE(attendre_que([&] { return note.controle("poubelle", dentiste)->texte == ARME; }));
    note.capture("suppression-armee");
    const auto armee = *note.controle("poubelle", dentiste);
    const auto crayon_arme = *note.controle("crayon", dentiste);
    EXPECT_EQ(std::tie(armee.x, armee.y, armee.largeur), std::tie(bin.x, bin.y, bin.largeur));
    EXPECT_EQ(std::tie(crayon_arme.x, crayon_arme.largeur), std::tie(crayon.x, crayon.largeur));
    EXPECT_LE(crayon_arme.x + crayon_arme.largeur, armee.x);
    EXPECT_TRUE(attendre_que([&] { return note.controle("poubelle", dentiste)->texte == POUBELLE; }, 8s));
    EXPECT_FALSE(note.ligne_de("dentist").empty());

    // Two clicks delete.
    note.cliquer("poubelle", dentiste);
    ASSERT_TRUE(attendre_que([&] { return note.controle("poubelle", dentiste)->texte == ARME; }));
    note.cliquer("poubelle", dentiste);
    EXPECT_TRUE(attendre_que([&] { return note.ligne_de("dentist").empty(); }));
    EXPECT_TRUE(note.en_vie());
}

TEST_F(ControlesTest, BottomBarButtonsAndTheNoteMovedAndResizedByHand)
{
    note.demarrer();
    const auto fenetre = fenetre_x(note, "Zeltra Memo");
    note.capture("note");

    // Without its voice model the microphone asks first; declined, nothing is recorded.
    note.cliquer("micro");
    note.cliquer("non_modele");
    EXPECT_TRUE(attendre_que([&] { return !note.controle("question_modele"); }));
    note.cliquer("parametres");
    EXPECT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); })) << note.journal();
    fermer_parametres(note);

    // Moved by its strip, resized by its grip: the corner stays where it was.
    const auto debut = *note.controle("pinola");
    glisser(*note.controle("bande"), -150, 80);
    ASSERT_TRUE(attendre_que([&] { return note.controle("pinola")->x == debut.x - 150; }));
    const auto deplacee = position_x(fenetre);
    glisser(*note.controle("poignee"), 60, 40);
    ASSERT_TRUE(attendre_que([&] { return note.controle("pinola")->largeur == debut.largeur + 60; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(position_x(fenetre), deplacee);
    const auto apres = *note.controle("pinola");
    EXPECT_EQ(apres.x, debut.x - 150);
    EXPECT_EQ(apres.y, debut.y + 80);
    EXPECT_EQ(apres.hauteur, debut.hauteur + 40);

    // Hidden by its button, back on request.
    note.cliquer("masquer");
    EXPECT_TRUE(attendre_que([&] { return !note.controle("saisie"); }));
    EXPECT_TRUE(note.journal_contient("masqué (l'application continue"));
    EXPECT_EQ(note.zm("afficher").second, 0);
    EXPECT_TRUE(attendre_que([&] { return note.controle("saisie").has_value(); }));
    EXPECT_TRUE(note.en_vie());
    EXPECT_EQ(note.journal().find("erreur"), std::string::npos) << note.journal();
}

TEST_F(ControlesTest, EveryTrayItemDoesItsWork)
{
    // The browser is a program of the test's own that writes down what it was asked to open.
    const auto bin = note.dossier / "bin";
    fs::create_directories(bin);
    const auto demande = note.dossier / "ouvert";
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\necho \"$1\" > '" << demande.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);

    // Qt speaks the XEmbed tray protocol to trayer only without a session
    // bus, which the note's environment already lacks.
    zeltra::test::Enfant trayer({"trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                                 "32", "--SetDockType", "true", "--expand", "false"});
    ASSERT_TRUE(attendre_que(
        [&] { return !shell("xdotool search --onlyvisible --pid " + std::to_string(trayer.pid())).first.empty(); }));
    note.demarrer();
    std::string icone;
    ASSERT_TRUE(attendre_que([&] {
        const auto fenetres = shell("for w in $(xdotool search --onlyvisible --pid " + std::to_string(note.pid()) +
                                    "); do eval $(xdotool getwindowgeometry --shell $w);"
                                    " [ $WIDTH -le 64 ] && echo $w; done")
                                  .first;
        icone = fenetres.substr(0, fenetres.find('\n'));
        return !icone.empty();
    })) << note.journal();

    // Show, hide, new, settings, site, about, quit: the menu's order.
    auto choisir = [&](std::size_t rang) {
        shell("xdotool mousemove --window " + icone + " 8 8 click 3");
        const auto actions = menu(7);
        ASSERT_EQ(actions.size(), 7u);
        note.cliquer(actions[rang]);
    };
    choisir(1);
    EXPECT_TRUE(attendre_que([&] { return !note.controle("saisie"); }));
    choisir(0);
    EXPECT_TRUE(attendre_que([&] { return note.controle("saisie").has_value(); }));
    choisir(1);
    EXPECT_TRUE(attendre_que([&] { return !note.controle("saisie"); }));
    choisir(2);
    ASSERT_TRUE(attendre_que([&] { return note.controle("saisie").has_value(); }));
    std::this_thread::sleep_for(300ms);
    shell("xdotool type --delay 15 'from the tray'");
    shell("xdotool key Return");
    EXPECT_TRUE(attendre_que([&] { return !note.ligne_de("from the tray").empty(); })) << note.journal();
    choisir(3);
    EXPECT_TRUE(attendre_que([&] { return note.controle("onglet_general").has_value(); })) << note.journal();
    // Closed by the window manager, the tray's menu still opens afterwards.
    fermer_parametres(note);
    choisir(4);
    EXPECT_TRUE(attendre_que([&] { return fs::exists(demande); }));
    EXPECT_NE(zeltra::test::lire_fichier(demande).find("http"), std::string::npos);
    choisir(5);
    EXPECT_TRUE(attendre_que([&] { return note.controle("onglet_apropos").has_value(); })) << note.journal();
    choisir(6);
    EXPECT_EQ(note.fin(), 0) << note.journal();
    EXPECT_TRUE(note.journal_contient("quitter (demandé par l'utilisateur)"));
}

TEST_F(ControlesTest, ADoubleClickFinishesOneReminderAndOnlyArmsABin)
{
    for (const char* corps : {"first", "second", "third"})
        ASSERT_EQ(note.zm(std::string("note ") + corps + " --dans 1s").second, 0);
    ASSERT_EQ(note.zm("note 'buy bread'").second, 0);
    note.demarrer();
    for (const char* corps : {"first", "second", "third"})
        ASSERT_TRUE(statut(corps, "active")) << note.zm("liste").first;
    const auto double_clic = [](const Controle& c) {
        shell("xdotool mousemove " + std::to_string(c.centre_x()) + " " + std::to_string(c.centre_y()) +
              " click --repeat 2 --delay 80 1");
    };
    // X events are handled in order: once a later click into the entry has
    // taken its placeholder away, the double click's second press was handled.
    const auto placeholder = note.texte("saisie");
    const auto apres_le_double_clic = [&] {
        note.cliquer("saisie");
        EXPECT_TRUE(attendre_que([&] { return note.texte("saisie").empty(); })) << note.journal();
        shell("xdotool key Escape");
        EXPECT_TRUE(attendre_que([&] { return note.texte("saisie") == placeholder; }));
    };

    // After the first press, the next card's Done comes under the pointer.
    std::optional<Controle> fait;
    ASSERT_TRUE(attendre_que([&] { return (fait = note.controle("termine")).has_value(); }));
    double_clic(*fait);
    EXPECT_TRUE(statut(fait->rappel, "done")) << note.journal();
    apres_le_double_clic();
    std::size_t finis = 0;
    for (const char* corps : {"first", "second", "third"})
        finis += note.ligne_de(corps).find("done") != std::string::npos ? 1 : 0;
    EXPECT_EQ(finis, 1u) << note.zm("liste").first;

    // A double click on a bin arms it and deletes nothing; a later click does.
    const auto pain = note.id_de("buy bread");
    ASSERT_TRUE(note.attendre("poubelle"));
    const auto bin = *note.controle("poubelle", pain);
    double_clic(bin);
    EXPECT_TRUE(attendre_que([&] {
        const auto armee = note.controle("poubelle", pain);
        return armee && armee->texte == ARME;
    })) << note.journal();
    apres_le_double_clic();
    EXPECT_FALSE(note.ligne_de("buy bread").empty());
    EXPECT_FALSE(note.journal_contient("supprimé " + pain));
    note.cliquer(bin);
    EXPECT_TRUE(attendre_que([&] { return note.ligne_de("buy bread").empty(); })) << note.journal();
    EXPECT_TRUE(note.en_vie());
}

TEST_F(ControlesTest, ADeleteArmedRightAfterAnEditIsConfirmedThoughTheListIsRebuiltBetweenTheClicks)
{
    ASSERT_EQ(note.zm("note 'buy milk'").second, 0);
    ASSERT_EQ(note.zm("note 'call mum'").second, 0);
    note.demarrer();
    const auto lait = note.id_de("buy milk");

    note.cliquer("crayon", lait);
    ASSERT_TRUE(note.attendre("lbl_edition"));
    shell("xdotool key ctrl+a type --delay 15 'buy oat milk'");
    shell("xdotool key Return");
    // Armed at once, while the saved sentence comes back.
    const auto bin = note.cliquer("poubelle", lait);
    EXPECT_TRUE(attendre_que([&] { return !note.ligne_de("buy oat milk").empty(); })) << note.journal();
    // Another reminder shows: the list is rebuilt between the two clicks.
    ASSERT_EQ(note.zm("note 'water the plants'").second, 0);
    ASSERT_TRUE(attendre_que([&] { return note.controle("corps", note.id_de("water the plants")).has_value(); }));
    // Within the 4 seconds the arming lasts: no screenshot here.
    const auto maintenant = *note.controle("poubelle", lait);
    EXPECT_EQ(std::tie(maintenant.x, maintenant.y), std::tie(bin.x, bin.y));
    EXPECT_EQ(maintenant.texte, ARME) << "the rebuilt row does not show its armed delete";
    note.cliquer(maintenant);
    EXPECT_TRUE(attendre_que([&] { return note.journal_contient("supprimé " + lait); })) << note.journal();
    EXPECT_TRUE(note.ligne_de("buy oat milk").empty());
}

TEST_F(ControlesTest, TheTimeWindowKeepsItsSizeWhenItsErrorShowsAndTakesTheEntrysClockTimesInEveryLanguage)
{
    for (const char* langue : {"fr", "en", "es"}) {
        SCOPED_TRACE(langue);
        zeltra::test::NoteReelle dans; // one program per language
        const auto config = dans.dossier / "home/.config/zeltra-memo/config.json";
        fs::create_directories(config.parent_path());
        std::ofstream(config) << nlohmann::ordered_json{{"langue", langue}}.dump();
        ASSERT_EQ(dans.zm("note 'take the pills' --dans 1s").second, 0);
        dans.demarrer();
        const auto id = dans.id_de("take the pills");
        dans.cliquer("reporter", id);
        std::vector<Controle> choix;
        ASSERT_TRUE(attendre_que([&] { return (choix = dans.actions()).size() == 5; }));
        dans.cliquer(choix.at(4));
        ASSERT_TRUE(dans.attendre("champ_heure"));
        std::this_thread::sleep_for(300ms); // the window manager maps and focuses it
        // Searched by its title's first ASCII letters: xdotool matches bytes.
        auto titre = dans.texte("fenetre_heure");
        titre.erase(std::find_if(titre.begin(), titre.end(), [](char c) { return (c & 0x80) != 0; }), titre.end());
        const auto fenetres = dans.fenetres(titre + ".*");
        ASSERT_EQ(fenetres.size(), 1u) << titre;
        const Controle avant = zeltra::test::geometrie_x(fenetres[0]);
        dans.capture(std::string("fenetre-heure-") + langue);

        // The error wraps inside the window as it was: nothing moves under the pointer.
        shell("xdotool key ctrl+a type 25");
        shell("xdotool key Return");
        ASSERT_TRUE(attendre_que([&] { return !dans.texte("erreur_heure").empty(); }));
        std::this_thread::sleep_for(300ms);
        dans.capture(std::string("fenetre-heure-erreur-") + langue);
        const Controle apres = zeltra::test::geometrie_x(fenetres[0]);
        EXPECT_EQ(std::tie(apres.largeur, apres.hauteur), std::tie(avant.largeur, avant.hauteur));

        // A clock time as the entry takes it.
        shell("xdotool key ctrl+a type 11pm");
        shell("xdotool key Return");
        EXPECT_TRUE(attendre_que([&] { return dans.journal_contient("reporté " + id + " jusqu'à"); }))
            << dans.journal();
        EXPECT_TRUE(dans.attendre("champ_heure", false));
    }
}

TEST_F(ControlesTest, TheSnoozeMenuIsFramedOverTheNotesPaper)
{
    ASSERT_EQ(note.zm("note 'take the pills' --dans 1s").second, 0);
    note.demarrer();
    note.cliquer("reporter", note.id_de("take the pills"));
    ASSERT_EQ(menu(5).size(), 5u);
    std::optional<Controle> cadre;
    ASSERT_TRUE(attendre_que([&] { return (cadre = note.controle("menu_report")).has_value(); }));
    std::this_thread::sleep_for(300ms); // drawn
    note.capture("menu-report-cadre");  // which also opens the test's own display connection
    const QImage ecran = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    ASSERT_FALSE(ecran.isNull());
    // Each edge's middle pixel is the frame's soft ink, not the menu's paper.
    const QPoint bords[] = {{cadre->x, cadre->centre_y()},
                            {cadre->x + cadre->largeur - 1, cadre->centre_y()},
                            {cadre->centre_x(), cadre->y},
                            {cadre->centre_x(), cadre->y + cadre->hauteur - 1}};
    for (const QPoint& p : bords)
        EXPECT_EQ(ecran.pixel(p) & 0xFFFFFF, 0x6B5A1Eu) << p.x() << "," << p.y();
    shell("xdotool key Escape");
}

TEST_F(ControlesTest, AReminderAddedAmongTwoHundredComesIntoView)
{
    const auto document = note.dossier / "rappels.json";
    {
        std::ofstream flux(document);
        flux << R"({"format": 1, "rappels": [)";
        for (int i = 0; i < 200; ++i)
            flux << (i == 0 ? "" : ", ") << R"({"kind": "memo", "body": "errand )" << i << "\"}";
        flux << "]}";
    }
    ASSERT_EQ(note.zm("import '" + document.string() + "'").second, 0);
    note.demarrer();
    ASSERT_TRUE(note.attendre("note")) << note.journal();

    note.cliquer("saisie");
    shell("xdotool type --delay 15 'buy a new lamp'");
    shell("xdotool key Return");
    ASSERT_TRUE(attendre_que([&] { return !note.ligne_de("buy a new lamp").empty(); })) << note.journal();
    const auto lampe = note.id_de("buy a new lamp");
    EXPECT_TRUE(attendre_que([&] { return note.controle("corps", lampe).has_value(); }))
        << "the new reminder is out of view";
    note.capture("nouveau-parmi-200");
}

// A long list is held a stretch at a time. The row for the later reminders
// moves the stretch with the first later one standing where the row was,
// under the pointer; a reminder far down is reached that way and deleted
// with two clicks; the row for the earlier ones, from the keyboard, gives
// the keyboard to the last earlier one; one added alone far from the
// stretch is brought into view.
TEST_F(ControlesTest, AFarReminderOfALongListIsReachedStretchByStretchWithThePointerAndTheKeyboard)
{
    constexpr int NOMBRE = 1200;
    const auto maintenant = std::chrono::system_clock::now();
    const auto iso = [](std::chrono::system_clock::time_point t) {
        const std::time_t secondes = std::chrono::system_clock::to_time_t(t);
        std::tm utc{};
        gmtime_r(&secondes, &utc);
        char texte[32];
        std::strftime(texte, sizeof texte, "%Y-%m-%dT%H:%M:%SZ", &utc);
        return std::string{texte};
    };
    const auto numero = [](const char* forme, int i) {
        char texte[32];
        std::snprintf(texte, sizeof texte, forme, i);
        return std::string{texte};
    };
    const auto corps = [&](int i) { return numero("rang %04d", i); };
    auto rappels = nlohmann::ordered_json::array();
    for (int i = 0; i < NOMBRE; ++i)
        rappels.push_back({{"id", numero("loc_%06d", i)},
                           {"body", corps(i)},
                           {"status", "scheduled"},
                           {"kind", "reminder"},
                           {"due_at", iso(maintenant + 1h + std::chrono::minutes{i})},
                           {"created_at", iso(maintenant)}});
    const auto fichier = note.dossier / "longue.json";
    std::ofstream(fichier) << nlohmann::ordered_json{{"format", 1}, {"rappels", rappels}}.dump();
    ASSERT_EQ(note.zm("import " + fichier.string()).second, 0);
    note.demarrer();
    ASSERT_TRUE(note.attendre("a_venir")) << note.journal();
    const Controle saisie = *note.controle("saisie");

    // The wheel, over the list, until the control shows whole.
    const auto jusqu_a = [&](const std::string& nom, const std::string& rappel, int sens) {
        return attendre_que(
            [&] {
                if (const auto c = note.controle(nom, rappel); c && c->hauteur >= 10)
                    return true;
                shell("xdotool mousemove " + std::to_string(saisie.centre_x()) + " " +
                      std::to_string(saisie.centre_y() + 120) + " click --repeat 15 --delay 5 " +
                      (sens > 0 ? "5" : "4"));
                return false;
            },
            60s);
    };
    ASSERT_TRUE(jusqu_a("suivants", {}, 1)) << note.journal();
    note.capture("liste-longue-suivants");
    for (int fin = 200; fin < NOMBRE; fin += 100) {
        ASSERT_TRUE(jusqu_a("suivants", {}, 1)) << "stretch ending at " << fin;
        const Controle rangee = *note.controle("suivants");
        note.cliquer(rangee);
        const auto premier = note.id_de(corps(fin));
        ASSERT_TRUE(attendre_que([&] { return note.controle("a_venir", premier).has_value(); })) << fin;
        EXPECT_NEAR(note.controle("a_venir", premier)->y, rangee.y, 1)
            << "the first later reminder stands where the row for them was";
    }
    EXPECT_FALSE(note.controle("suivants").has_value());

    // The last one, deleted with two clicks.
    const auto dernier = note.id_de(corps(NOMBRE - 1));
    ASSERT_TRUE(jusqu_a("poubelle", dernier, 1));
    note.cliquer("poubelle", dernier);
    ASSERT_TRUE(attendre_que([&] { return note.controle("poubelle", dernier)->texte == ARME; }));
    std::this_thread::sleep_for(900ms); // not a stray second press of a double click
    note.cliquer("poubelle", dernier);
    EXPECT_TRUE(attendre_que([&] { return note.zm("liste").first.find(dernier) == std::string::npos; }));

    // Up to the row for the earlier ones, then from the keyboard.
    ASSERT_TRUE(jusqu_a("precedents", {}, -1));
    note.capture("liste-longue-precedents");
    note.cliquer("saisie");
    const auto focus = [&] {
        const auto c = note.controle("focus");
        return c ? c->texte + " " + c->rappel : std::string();
    };
    ASSERT_TRUE(attendre_que([&] { return focus() == "saisie "; })) << focus();
    for (int tab = 0; tab < 4 && focus() != "precedents "; ++tab) {
        const auto avant = focus();
        shell("xdotool key --clearmodifiers Tab");
        attendre_que([&] { return focus() != avant; }, 5s);
    }
    ASSERT_EQ(focus(), "precedents ");
    // The keyboard goes to the earlier reminder just above the old stretch's first.
    const auto ligne = note.ligne_de(note.controle("a_venir")->rappel);
    const auto rang = ligne.find("rang ");
    ASSERT_NE(rang, std::string::npos) << ligne;
    const auto corps_precedent = corps(std::stoi(ligne.substr(rang + 5, 4)) - 1);
    const auto precedent = note.id_de(corps_precedent);
    shell("xdotool key --clearmodifiers Return");
    ASSERT_TRUE(attendre_que([&] { return focus() == "crayon " + precedent; })) << focus();
    shell("xdotool key --clearmodifiers Return");
    ASSERT_TRUE(note.attendre("lbl_edition")) << note.journal();
    EXPECT_EQ(note.texte("saisie").rfind(corps_precedent, 0), 0U) << "its sentence back in the entry";
    shell("xdotool key --clearmodifiers Escape");

    // A reminder added alone, far above the stretch now held.
    ASSERT_EQ(note.zm("note 'loin dans la liste' --dans 361m").second, 0);
    const auto loin = note.id_de("loin dans la liste");
    EXPECT_TRUE(attendre_que([&] {
        const auto c = note.controle("a_venir", loin);
        return c && c->hauteur >= 10;
    })) << note.journal();
    note.capture("liste-longue-nouveau");
    EXPECT_TRUE(note.en_vie());
}
