/*
 * Checks that the tray menu shows its labels in the language in force, renames them in place when
 * it changes, and puts one word in the command queue for each item. The menu receives the queue's
 * entry point when built; the tests then read the labels back as a flat list, or empty the queue.
 * The language is shared by the whole process, so the fixture puts it back to English after each
 * test.
 */
#include "platform/tray/MenuTray.h"
#include "ApplicationTray.h"
#include "i18n/Traduction.h"
#include "platform/FileCommandes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTest>

#include <thread>
#include <vector>

namespace
{

using zeltra::FileCommandes;
using zeltra::MenuTray;
using zeltra::test::application_tray;

// The menu as it reads: labels, with "-" for a separator.
std::vector<std::string> lecture(const QMenu& menu)
{
    std::vector<std::string> textes;
    for (const QAction* action : menu.actions())
        textes.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return textes;
}

// The three lists have the same shape, nine entries with separators in fifth and eighth place, so
// a moved separator fails like a wrong label.
const std::vector<std::string> FRANCAIS{
    "Afficher le mémo", "Masquer le mémo", "Nouveau rappel", "Réglages…", "-", "Site web", "À propos", "-", "Quitter"};
const std::vector<std::string> ANGLAIS{
    "Show the note", "Hide the note", "New reminder", "Settings…", "-", "Website", "About", "-", "Quit"};
const std::vector<std::string> ESPAGNOL{"Mostrar la nota",
                                        "Ocultar la nota",
                                        "Nuevo recordatorio",
                                        "Ajustes…",
                                        "-",
                                        "Sitio web",
                                        "Acerca de",
                                        "-",
                                        "Salir"};

class MenuTrayTest : public ::testing::Test
{
protected:
    // Qt widgets, menus included, need the QApplication to exist before them.
    void SetUp() override { application_tray(); }
    void TearDown() override { zeltra::definir_langue("en"); }
};

TEST_F(MenuTrayTest, LesLibellesSuiventLaLangueEnVigueur)
{
    const std::pair<const char*, const std::vector<std::string>*> cas[] = {
        {"fr", &FRANCAIS}, {"en", &ANGLAIS}, {"es", &ESPAGNOL}};
    for (const auto& [langue, attendu] : cas) {
        zeltra::definir_langue(langue);
        FileCommandes file;
        // Built after the language is set, so this covers the labels given at construction, with
        // no change to follow.
        MenuTray menu(file.puits());
        EXPECT_EQ(lecture(*menu.menu()), *attendu) << langue;
    }
}

TEST_F(MenuTrayTest, UnChangementDeLangueRenommeLeMenuSansLeReconstruire)
{
    zeltra::definir_langue("fr");
    FileCommandes file;
    MenuTray menu(file.puits());
    // The action pointers, compared at the end: the same ones in the same order mean that the
    // items were renamed, not replaced.
    const auto actions = menu.menu()->actions();

    // From another thread, as the settings' worker may do it.
    std::thread([] { zeltra::definir_langue("es"); }).join();
    // The join means the change has been made; what it left queued for this thread runs only when
    // events are processed here.
    QCoreApplication::processEvents();
    EXPECT_EQ(lecture(*menu.menu()), ESPAGNOL);

    // Opening the menu reads the labels again too.
    zeltra::definir_langue("en");
    // Emitted by hand, without showing the menu, and with no events processed since the change.
    emit menu.menu()->aboutToShow();
    EXPECT_EQ(lecture(*menu.menu()), ANGLAIS);
    EXPECT_EQ(menu.menu()->actions(), actions);
}

TEST_F(MenuTrayTest, ChaqueEntreeDonneSonMotALaFileEtAfficherEstLEntreeParDefaut)
{
    FileCommandes file;
    MenuTray menu(file.puits());
    // Stops the test here if there is none, as the next line dereferences it.
    ASSERT_NE(menu.menu()->defaultAction(), nullptr);
    EXPECT_EQ(menu.menu()->defaultAction()->objectName(), "afficher");

    for (QAction* action : menu.menu()->actions()) {
        if (!action->isSeparator())
            action->trigger();
    }
    // The queue is emptied until it gives nothing. Seven words for nine entries, in menu order,
    // show that each item gave its own word once.
    std::vector<std::string> mots;
    while (const auto mot = file.prendre())
        mots.push_back(*mot);
    EXPECT_EQ(mots,
              (std::vector<std::string>{"afficher", "masquer", "nouveau", "parametres", "site", "apropos", "quitter"}));
}

TEST_F(MenuTrayTest, UnMenuDetruitNEstPlusRenommeNiAtteint)
{
    FileCommandes file;
    {
        // Destroyed at the end of this block, before the language changes, so neither the change
        // nor the events processed after it may touch the menu.
        MenuTray menu(file.puits());
    }
    zeltra::definir_langue("fr");
    QCoreApplication::processEvents();
    EXPECT_TRUE(file.vide());
}

} // namespace
