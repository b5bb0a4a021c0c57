// A new user's first-run assistant on a real display, clicked through with
// real X events: the language changed on its first screen, kept when coming
// back, a remote AI and start at login chosen, the voice left for later, Next
// in one place on every screen; once finished, the choices are in the
// configuration, the settings open where the AI's key or address is typed,
// nothing is downloaded and the note takes a reminder.
#include "app/support/NoteReelle.h"
#include "branding/Marque.h"
#include "i18n/Traduction.h"
#include "support/LectureFichier.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <filesystem>

namespace fs = std::filesystem;
using zeltra::test::attendre_que;
using zeltra::test::NoteReelle;
using zeltra::test::shell;

namespace
{

// With the product's name where the text has room for it.
std::string message(const char* langue, std::string_view cle)
{
    zeltra::definir_langue(langue);
    return zeltra::t(cle, {{"app", zeltra::PRODUCT_NAME}});
}

// The circle of a radio button as the screen shows it (after a capture, which
// opens the test's own connection to the display).
QImage cercle(const NoteReelle& note, const std::string& nom)
{
    const auto c = *note.controle(nom);
    constexpr int LARGEUR_CERCLE_PX = 12;
    return QGuiApplication::primaryScreen()->grabWindow(0, c.x, c.y, LARGEUR_CERCLE_PX, c.hauteur).toImage();
}

// Next where the pointer left it: the plan may still show the screen before,
// so the place is waited for, not read once.
bool suivant_a_sa_place(const NoteReelle& note, const zeltra::test::Controle& place)
{
    const bool en_place = attendre_que(
        [&] {
            const auto c = note.controle("onb_suivant");
            return c && c->x == place.x && c->y == place.y && c->largeur == place.largeur &&
                   c->hauteur == place.hauteur;
        },
        std::chrono::milliseconds{3000});
    if (!en_place) {
        const auto c = note.controle("onb_suivant");
        ADD_FAILURE() << "Next at " << (c ? std::to_string(c->x) + "," + std::to_string(c->y) : "nowhere")
                      << ", was at " << place.x << "," << place.y << " on " << note.texte("onb_titre");
    }
    return en_place;
}

} // namespace

TEST(AssistantBureau, SpanishKeptBackAndForthRemoteAiAndStartAtLoginWrittenNothingDownloaded)
{
    NoteReelle note;
    note.assistant = true;
    note.demarrer();
    ASSERT_TRUE(note.attendre("onb_langue_es")) << note.journal();
    EXPECT_EQ(note.texte("onb_titre"), message("en", "onb.bienvenue"));
    note.capture("assistant-bureau-en");

    // Spanish at once: the screen, its buttons and the window's title.
    note.cliquer("onb_langue_es");
    ASSERT_TRUE(attendre_que([&] { return note.texte("onb_titre") == message("es", "onb.bienvenue"); }))
        << note.texte("onb_titre");
    EXPECT_EQ(note.texte("onb_langue_texte"), message("es", "onb.langue"));
    EXPECT_EQ(note.texte("onb_suivant"), message("es", "onb.suivant"));
    EXPECT_EQ(note.texte("onb_precedent"), message("es", "onb.precedent"));
    EXPECT_EQ(note.texte("onboarding"), message("es", "onb.titre"));
    EXPECT_TRUE(attendre_que([&] { return note.config().value("langue", "") == "es"; }));
    note.capture("assistant-bureau-es");

    const auto suivant = note.cliquer("onb_suivant");
    ASSERT_TRUE(note.attendre("onb_voix_plus_tard"));
    EXPECT_EQ(note.texte("onb_titre"), message("es", "onb.voix"));
    EXPECT_TRUE(suivant_a_sa_place(note, suivant));
    note.cliquer("onb_precedent");
    ASSERT_TRUE(note.attendre("onb_langue_es"));
    note.cliquer("onb_precedent"); // disabled on the first screen: nothing moves
    note.capture("assistant-bureau-retour");
    EXPECT_EQ(note.texte("onb_titre"), message("es", "onb.bienvenue"));
    // The choice shows again: Spanish's circle alone differs from the others.
    EXPECT_NE(cercle(note, "onb_langue_es"), cercle(note, "onb_langue_en"));
    EXPECT_EQ(cercle(note, "onb_langue_fr"), cercle(note, "onb_langue_en"));

    note.cliquer("onb_suivant");
    note.cliquer("onb_voix_plus_tard");
    note.cliquer("onb_suivant");
    ASSERT_TRUE(note.attendre("onb_ia_openai"));
    EXPECT_TRUE(suivant_a_sa_place(note, suivant));
    note.cliquer("onb_ia_openai");
    EXPECT_TRUE(attendre_que([&] { return note.texte("onb_ia_aide") == message("es", "ia.openai_aide"); }))
        << note.texte("onb_ia_aide");
    EXPECT_TRUE(suivant_a_sa_place(note, suivant));
    note.capture("assistant-bureau-ia");
    note.cliquer("onb_suivant");
    ASSERT_TRUE(note.attendre("onb_autostart"));
    EXPECT_TRUE(suivant_a_sa_place(note, suivant));
    note.cliquer("onb_autostart");
    note.capture("assistant-bureau-demarrage");
    note.cliquer("onb_suivant");
    ASSERT_TRUE(attendre_que([&] { return note.texte("onb_suivant") == message("es", "onb.terminer"); }));
    EXPECT_TRUE(suivant_a_sa_place(note, suivant));
    note.capture("assistant-bureau-fin");
    note.cliquer("onb_suivant");

    ASSERT_TRUE(attendre_que([&] { return !note.controle("onb_suivant").has_value(); }));
    ASSERT_TRUE(attendre_que([&] { return note.config().value("onboarding_fait", false); })) << note.journal();
    const auto config = note.config();
    EXPECT_EQ(config["langue"], "es");
    EXPECT_EQ(config["ai"]["provider"], "openai");
    EXPECT_TRUE(fs::exists(note.dossier / "home/.config/autostart/zeltra-memo.desktop"));

    // No key stored for OpenAI: the settings open on the AI tab, its key field in view.
    ASSERT_TRUE(note.attendre("cle_ia")) << note.journal();
    note.capture("assistant-bureau-reglages-ia");
    ASSERT_TRUE(zeltra::test::fermer_par_le_gestionnaire(note.pid(), "Ajustes"));
    ASSERT_TRUE(note.attendre("cle_ia", false));

    // The note is in use afterwards; by then no download dialog came up.
    note.cliquer("saisie");
    shell("xdotool type --delay 20 'comprar pan' && xdotool key Return");
    EXPECT_TRUE(attendre_que([&] { return note.ligne_de("comprar pan") != ""; })) << note.zm("liste").first;
    note.capture("assistant-bureau-note");
    EXPECT_FALSE(note.controle("oui_modele").has_value());
    EXPECT_FALSE(note.controle("installer_ia_locale").has_value());
    EXPECT_FALSE(fs::exists(note.dossier / "home/.local/share/zeltra-memo/modeles"));
    EXPECT_TRUE(note.en_vie());
}

TEST(AssistantBureau, AnotherServerChosenOpensTheSettingsWhereItsAddressIsTyped)
{
    NoteReelle note;
    note.assistant = true;
    note.demarrer();
    ASSERT_TRUE(note.attendre("onb_suivant")) << note.journal();
    note.cliquer("onb_suivant");
    note.cliquer("onb_suivant");
    ASSERT_TRUE(note.attendre("onb_ia_custom"));
    note.cliquer("onb_ia_custom");
    EXPECT_TRUE(attendre_que([&] { return note.texte("onb_ia_aide") == message("en", "ia.custom_aide"); }))
        << note.texte("onb_ia_aide");
    // Closed on this screen, the assistant is finished as by its last button.
    ASSERT_TRUE(zeltra::test::fermer_par_le_gestionnaire(note.pid(), "Getting started"));

    ASSERT_TRUE(note.attendre("url_ia")) << note.journal();
    EXPECT_TRUE(note.attendre("cle_ia"));
    EXPECT_EQ(note.config()["ai"]["provider"], "custom");
    note.capture("assistant-bureau-autre-serveur");
    EXPECT_TRUE(note.en_vie());
}
