// The running note driven from the keyboard alone, as a user who does not
// take the mouse: real X key events from xdotool on the real program, the
// control that has the keyboard read from the plan of its controls, the
// outcomes from the store and the log. And the tooltips of its glyph
// buttons, on a real hover.
#include "app/support/NoteReelle.h"
#include "i18n/Traduction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::Controle;
using zeltra::test::shell;

namespace
{

void touche(const std::string& touches)
{
    shell("xdotool key --clearmodifiers " + touches);
}

class ClavierBureau : public ::testing::Test
{
protected:
    zeltra::test::NoteReelle note;

    // The control that has the keyboard and its reminder, as "name id".
    std::string focus() const
    {
        const auto c = note.controle("focus");
        if (!c)
            return {};
        return c->rappel.empty() ? c->texte : c->texte + " " + c->rappel;
    }
    bool focus_sur(const std::string& attendu) const
    {
        return attendre_que([&] { return focus() == attendu; });
    }
    // The reminder of the control of that name that gets the keyboard.
    std::string focus_sur_un(const std::string& nom, const std::string& sauf = {}) const
    {
        std::string id;
        attendre_que([&] {
            const auto c = note.controle("focus");
            id = c && c->texte == nom && c->rappel != sauf ? c->rappel : std::string();
            return !id.empty();
        });
        return id;
    }
    bool statut(const std::string& id, const std::string& attendu) const
    {
        return attendre_que([&] { return note.ligne_de(id).find(attendu) != std::string::npos; });
    }
    // A press right after the list changed under it, or right after arming a
    // bin, is taken for a stray second one: the user's next press comes later.
    static void comme_un_utilisateur() { std::this_thread::sleep_for(900ms); }
};

std::string message(const char* langue, const char* cle)
{
    zeltra::definir_langue(langue);
    return zeltra::t(cle);
}

} // namespace

TEST_F(ClavierBureau, TabReachesDoneAndSnoozeOfARingingCardReturnAndSpacePressThemEscapeClosesWhatTheyOpened)
{
    note.demarrer();
    for (const char* corps : {"first call", "second call", "third call"})
        ASSERT_EQ(note.zm(std::string("note '") + corps + "' --dans 1s").second, 0);
    ASSERT_TRUE(attendre_que([&] { return note.zm("liste").first.find("scheduled") == std::string::npos; }));
    ASSERT_TRUE(note.attendre("termine")) << note.journal();

    // The keyboard into the note; Tab leaves the entry for the save button, then the first card.
    note.cliquer("saisie");
    ASSERT_TRUE(focus_sur("saisie")) << focus();
    touche("Tab");
    EXPECT_TRUE(focus_sur("btn_valider")) << focus();
    touche("Tab");
    const auto premier = focus_sur_un("termine");
    ASSERT_FALSE(premier.empty()) << focus();

    // Return on Done ends that one; the keyboard stays at its place, on the next card's Done.
    touche("Return");
    EXPECT_TRUE(statut(premier, "done")) << note.ligne_de(premier);
    const auto deuxieme = focus_sur_un("termine", premier);
    ASSERT_FALSE(deuxieme.empty()) << focus();

    // Space on Snooze opens the menu under the button; Return takes its first choice.
    comme_un_utilisateur();
    touche("Tab");
    ASSERT_TRUE(focus_sur("reporter " + deuxieme)) << focus();
    const auto reporter = *note.controle("reporter", deuxieme);
    touche("space");
    ASSERT_TRUE(attendre_que([&] { return note.actions().size() == 5; })) << note.journal();
    const auto choix = note.actions();
    EXPECT_GE(choix[0].y, reporter.y + reporter.hauteur - 2);
    EXPECT_LT(choix[0].y, reporter.y + reporter.hauteur + 40);
    touche("Return");
    EXPECT_TRUE(statut(deuxieme, "snoozed")) << note.ligne_de(deuxieme);
    EXPECT_TRUE(attendre_que([&] { return note.journal_contient("reporté " + deuxieme + " de 300 s"); }));

    // Escape closes the menu, then the time window, and neither snoozes.
    const auto troisieme = focus_sur_un("reporter", deuxieme);
    ASSERT_FALSE(troisieme.empty()) << focus();
    comme_un_utilisateur();
    touche("Return");
    ASSERT_TRUE(attendre_que([&] { return note.actions().size() == 5; }));
    touche("Escape");
    EXPECT_TRUE(attendre_que([&] { return note.actions().empty(); }));
    touche("Return");
    ASSERT_TRUE(attendre_que([&] { return note.actions().size() == 5; }));
    touche("Down Down Down Down Return");
    ASSERT_TRUE(focus_sur("champ_heure")) << focus();
    touche("Escape");
    EXPECT_TRUE(attendre_que([&] { return !note.controle("champ_heure"); }));
    EXPECT_NE(note.ligne_de(troisieme).find("active"), std::string::npos);
    EXPECT_TRUE(note.en_vie());
}

TEST_F(ClavierBureau, AddEditDeleteInTwoStepsAndTheSettingsFromTheKeyboardEscapeClosesThem)
{
    ASSERT_EQ(note.zm("note 'buy milk'").second, 0);
    note.demarrer();
    note.cliquer("saisie");
    ASSERT_TRUE(focus_sur("saisie")) << focus();

    // Typed, then Tab to Add and Space.
    shell("xdotool type --delay 15 'water the plants'");
    touche("Tab");
    ASSERT_TRUE(focus_sur("btn_valider")) << focus();
    EXPECT_EQ(note.texte("saisie"), "water the plants") << "no tab typed into the entry";
    touche("space");
    EXPECT_TRUE(attendre_que([&] { return !note.ligne_de("water the plants").empty(); })) << note.journal();

    // The first pencil puts its sentence back into the entry, which has the keyboard; Return saves.
    comme_un_utilisateur();
    touche("Tab");
    const auto edite = focus_sur_un("crayon");
    ASSERT_FALSE(edite.empty()) << focus();
    touche("Return");
    ASSERT_TRUE(note.attendre("lbl_edition"));
    ASSERT_TRUE(focus_sur("saisie")) << focus();
    touche("ctrl+a");
    shell("xdotool type --delay 15 'edited by keyboard'");
    touche("Return");
    EXPECT_TRUE(attendre_que([&] { return !note.ligne_de("edited by keyboard").empty(); })) << note.journal();
    EXPECT_EQ(note.id_de("edited by keyboard"), edite);

    // The bin from the keyboard: the first press arms it, a second one deletes.
    comme_un_utilisateur();
    touche("Tab Tab");
    const auto supprime = focus_sur_un("crayon");
    ASSERT_FALSE(supprime.empty()) << focus();
    touche("Tab");
    ASSERT_TRUE(focus_sur("poubelle " + supprime)) << focus();
    touche("Return");
    ASSERT_TRUE(attendre_que([&] { return note.controle("poubelle", supprime)->texte == "Delete?"; }));
    note.capture("clavier-suppression-armee");
    EXPECT_NE(note.zm("liste").first.find(supprime), std::string::npos) << "armed, not deleted";
    comme_un_utilisateur();
    touche("Return");
    EXPECT_TRUE(attendre_que([&] { return note.zm("liste").first.find(supprime) == std::string::npos; }));

    // Shift+Tab from the entry goes round to the bottom bar: hide, then settings.
    note.cliquer("saisie");
    ASSERT_TRUE(focus_sur("saisie")) << focus();
    touche("shift+Tab");
    EXPECT_TRUE(focus_sur("masquer")) << focus();
    touche("shift+Tab");
    ASSERT_TRUE(focus_sur("parametres")) << focus();
    touche("Return");
    ASSERT_TRUE(note.attendre("onglet_general")) << note.journal();
    // Escape once the window has the keyboard, as the user sees it come up.
    ASSERT_TRUE(attendre_que([&] {
        const auto fenetres = note.fenetres("Settings");
        return !fenetres.empty() && shell("xdotool getactivewindow").first.find(fenetres.front()) == 0;
    }));
    touche("Escape");
    EXPECT_TRUE(attendre_que([&] { return note.fenetres("Settings").empty(); }));
    EXPECT_TRUE(note.en_vie());
}

TEST(ClavierBureauLangues, TheBinsTooltipOnAHoverAndTheFocusRingInEveryLanguage)
{
    for (const char* langue : {"fr", "en", "es"}) {
        SCOPED_TRACE(langue);
        zeltra::test::NoteReelle note;
        const auto config = note.dossier / "home/.config/zeltra-memo/config.json";
        std::filesystem::create_directories(config.parent_path());
        std::ofstream(config) << R"({"langue": ")" << langue << R"("})";
        ASSERT_EQ(note.zm("note 'appeler Jean' --dans 1s").second, 0);
        note.demarrer();
        ASSERT_TRUE(note.attendre("termine")) << note.journal();

        // The pointer resting on the bin of a note that does not have the keyboard.
        const auto bin = *note.controle("poubelle");
        shell("xdotool mousemove " + std::to_string(bin.centre_x()) + " " + std::to_string(bin.centre_y()));
        const auto attendu = message(langue, "aide.supprimer");
        EXPECT_TRUE(attendre_que([&] {
            const auto bulle = note.controle("qtooltip_label");
            return bulle && bulle->texte == attendu;
        })) << attendu;
        note.capture(std::string("infobulle-") + langue);

        note.cliquer("saisie");
        shell("xdotool mousemove 5 790");
        touche("Tab Tab");
        EXPECT_TRUE(attendre_que([&] {
            const auto c = note.controle("focus");
            return c && c->texte == "termine";
        }));
        std::this_thread::sleep_for(200ms); // painted
        note.capture(std::string("anneau-focus-") + langue);
    }
}
