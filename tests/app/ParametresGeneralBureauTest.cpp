// The General, Language and About tabs of the running program's settings
// window, clicked with real X events: start at login written and removed, the
// reappearance delay saved and applied, the quit button, the window rebuilt in
// each language, and the About links handed to the system's opener.
#include "app/support/NoteReelle.h"
#include "branding/Marque.h"
#include "i18n/Traduction.h"
#include "support/LectureFichier.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::NoteReelle;
using zeltra::test::shell;

namespace
{

// The message of the program's catalogue in one language.
std::string message(const char* langue, std::string_view cle)
{
    zeltra::definir_langue(langue);
    return zeltra::t(cle, {{"app", zeltra::PRODUCT_NAME}});
}

} // namespace

TEST(ParametresGeneralBureau, StartAtLoginReappearanceDelayAndQuitFromTheGeneralTab)
{
    NoteReelle note;
    // The former product's entry goes at the first switch.
    const auto autostart = note.dossier / "home/.config/autostart";
    fs::create_directories(autostart);
    std::ofstream(autostart / "zeltra-pinola.desktop") << "[Desktop Entry]\n";
    note.demarrer();
    note.cliquer("parametres");
    ASSERT_TRUE(note.attendre("autostart")) << note.journal();
    note.capture("general-bureau-ouvert");

    const auto entree = autostart / "zeltra-memo.desktop";
    EXPECT_FALSE(fs::exists(entree));
    note.cliquer("autostart");
    ASSERT_TRUE(attendre_que([&] { return fs::exists(entree); })) << note.journal();
    // The command is the running executable's, quoted.
    const auto programme = fs::read_symlink("/proc/" + std::to_string(note.pid()) + "/exe").string();
    EXPECT_EQ(zeltra::test::lire_fichier(entree), "[Desktop Entry]\n"
                                                  "Type=Application\n"
                                                  "Name=Zeltra Memo\n"
                                                  "Comment=Your smart memo, always on your desktop\n"
                                                  "Comment[fr]=Votre mémo intelligent, toujours à portée de bureau\n"
                                                  "Comment[es]=Tu memo inteligente, siempre a mano en el escritorio\n"
                                                  "Exec=\"" +
                                                      programme +
                                                      "\" run\n"
                                                      "Icon=zeltra-memo\n"
                                                      "Terminal=false\n"
                                                      "Categories=Utility;\n"
                                                      "X-GNOME-Autostart-enabled=true\n");
    EXPECT_FALSE(fs::exists(autostart / "zeltra-pinola.desktop"));
    note.capture("general-bureau-autostart-coche");
    note.cliquer("autostart");
    EXPECT_TRUE(attendre_que([&] { return !fs::exists(entree); })) << note.journal();
    // Start at login is not a setting of the file.
    EXPECT_FALSE(note.config().contains("autostart"));

    // Typed by hand: no ceiling, 0 for the default.
    const struct {
        const char* tape;
        int enregistre;
    } cas[] = {{"250", 250}, {"0", 10}, {"45", 45}};
    for (const auto& c : cas) {
        note.cliquer("reapparition");
        shell("xdotool key --clearmodifiers ctrl+a");
        shell(std::string("xdotool type --delay 20 '") + c.tape + "'");
        // A change since the last save: no "Saved." any more.
        EXPECT_TRUE(attendre_que([&] { return note.texte("etat_general").empty(); })) << c.tape;
        note.cliquer("enregistrer_general");
        EXPECT_TRUE(attendre_que([&] {
            const auto config = note.config();
            return config.is_object() && config.contains("ui") &&
                   config["ui"].value("reapparition_minutes", -1) == c.enregistre;
        })) << c.tape
            << "\n"
            << note.config().dump();
        EXPECT_TRUE(attendre_que([&] { return note.texte("etat_general") == message("en", "param.enregistre"); }))
            << c.tape << ": " << note.texte("etat_general");
    }
    note.capture("general-bureau-45");
    // Saving reloads the program: hiding the note now announces the new delay.
    EXPECT_TRUE(attendre_que([&] { return note.journal_contient("configuration rechargée"); })) << note.journal();

    // The alert's sound and notification: on until unticked and saved.
    EXPECT_TRUE(note.journal_contient("alertes : son=True, notification=True")) << note.journal();
    note.cliquer("alerte_son");
    note.cliquer("alerte_notification");
    note.capture("general-bureau-alertes");
    EXPECT_EQ(note.config()["alertes"], (nlohmann::ordered_json{{"son", true}, {"notification", true}}));
    note.cliquer("enregistrer_general");
    EXPECT_TRUE(attendre_que([&] {
        return note.config()["alertes"] == nlohmann::ordered_json{{"son", false}, {"notification", false}};
    })) << note.config().dump();
    EXPECT_TRUE(attendre_que([&] { return note.journal_contient("alertes : son=False, notification=False"); }))
        << note.journal();
    EXPECT_EQ(note.zm("masquer").second, 0);
    EXPECT_TRUE(attendre_que([&] { return note.journal_contient("retour automatique dans 45 min"); }))
        << note.journal();

    note.cliquer("quitter_app");
    EXPECT_EQ(note.fin(), 0) << note.journal();
    EXPECT_TRUE(note.journal_contient("quitter (demandé par l'utilisateur)")) << note.journal();
}

TEST(ParametresGeneralBureau, EachLanguageRebuildsTheWindowAndTheAboutLinksOpenItsPages)
{
    NoteReelle note;
    // The system's opener, a script first on the program's path that notes its arguments.
    const auto bin = note.dossier / "bin";
    const auto ouverts = note.dossier / "ouverts.txt";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << ouverts.string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const std::string chemin = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (bin.string() + ":" + chemin).c_str(), 1);
    note.demarrer();
    ::setenv("PATH", chemin.c_str(), 1);

    note.cliquer("parametres");
    ASSERT_TRUE(note.attendre("onglet_general")) << note.journal();

    for (const char* langue : {"fr", "en", "es"}) {
        SCOPED_TRACE(langue);
        const auto titre = message(langue, "param.titre");
        // To the Language tab from the keyboard, the window focused.
        const auto avant = note.fenetres(".*");
        note.cliquer("reapparition");
        shell("xdotool key --clearmodifiers ctrl+Tab");
        ASSERT_TRUE(note.attendre("langue_" + std::string(langue))) << note.journal();
        note.capture(std::string("langue-bureau-avant-") + langue);
        note.cliquer("langue_" + std::string(langue));

        // A new window in that language, on its first tab; the old one gone.
        ASSERT_TRUE(attendre_que([&] {
            // Its last letters: the dash and accents are out of the search's reach.
            const auto maintenant = note.fenetres(titre.substr(titre.size() - 5));
            return maintenant.size() == 1 && std::find(avant.begin(), avant.end(), maintenant.front()) == avant.end() &&
                   note.controle("onglet_general").has_value();
        })) << note.journal();
        EXPECT_EQ(note.texte("fenetre_parametres"), titre);
        EXPECT_EQ(note.texte("enregistrer_general"), message(langue, "param.enregistrer"));
        EXPECT_EQ(note.texte("quitter_app"), message(langue, "param.quitter_app"));
        EXPECT_EQ(note.texte("libelle_reapparition"), message(langue, "param.reapparition"));
        EXPECT_EQ(note.texte("alerte_son"), message(langue, "param.son"));
        EXPECT_EQ(note.texte("alerte_notification"), message(langue, "param.notification"));
        EXPECT_EQ(note.config()["langue"], langue);
        note.cliquer("enregistrer_general");
        EXPECT_TRUE(attendre_que([&] { return note.texte("etat_general") == message(langue, "param.enregistre"); }))
            << note.texte("etat_general");
        // A click once the window manager has settled the window, before the picture.
        note.cliquer("reapparition");
        note.capture(std::string("langue-bureau-") + langue);
    }

    // The About tab, now in Spanish: the publisher's site and the Spanish page.
    note.demander("apropos");
    ASSERT_TRUE(note.attendre("lien_page")) << note.journal();
    EXPECT_EQ(note.texte("lien_page"), message("es", "apropos.page"));
    note.capture("apropos-bureau-es");
    const auto lignes = [&] { return fs::exists(ouverts) ? zeltra::test::lire_fichier(ouverts) : std::string{}; };
    note.cliquer("lien_site");
    ASSERT_TRUE(attendre_que([&] { return lignes() == std::string(zeltra::PUBLISHER_URL) + "\n"; })) << lignes();
    note.cliquer("lien_page");
    EXPECT_TRUE(attendre_que([&] {
        return lignes() == std::string(zeltra::PUBLISHER_URL) + "\n" + zeltra::url_produit("es") + "\n";
    })) << lignes();
    EXPECT_TRUE(note.en_vie());
}

TEST(ParametresGeneralBureau, ALinkNoBrowserTookIsSaidUnderTheLinksAndLogged)
{
    const struct {
        const char* langue;
        // xdg-open's own answer when it finds no browser; without it, no opener at all.
        bool ouvreur;
    } cas[] = {{"fr", false}, {"en", true}, {"es", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        NoteReelle note;
        const auto config = note.dossier / "home/.config/zeltra-memo/config.json";
        fs::create_directories(config.parent_path());
        std::ofstream(config) << nlohmann::json{{"langue", c.langue}}.dump();
        const auto bin = note.dossier / "bin";
        fs::create_directories(bin);
        if (c.ouvreur) {
            std::ofstream(bin / "xdg-open")
                << "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\n"
                   "exit 3\n";
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        const std::string chemin = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
        ::setenv("PATH", (c.ouvreur ? bin.string() + ":" + chemin : bin.string()).c_str(), 1);
        note.demarrer();
        ::setenv("PATH", chemin.c_str(), 1);

        note.demander("apropos");
        ASSERT_TRUE(note.attendre("lien_page")) << note.journal();
        EXPECT_EQ(note.texte("etat_liens"), "");
        note.cliquer("lien_page");
        const auto url = zeltra::url_produit(c.langue);
        zeltra::definir_langue(c.langue);
        const auto attendu = zeltra::t("apropos.lien_echec", {{"url", url}});
        EXPECT_TRUE(attendre_que([&] { return note.texte("etat_liens") == attendu; })) << note.texte("etat_liens");
        EXPECT_TRUE(attendre_que([&] {
            return note.journal_contient("WARNING pinola: page non ouverte, aucun navigateur ne l'a prise : " + url);
        })) << note.journal();
        note.capture(std::string("apropos-sans-navigateur-") + c.langue);
        EXPECT_TRUE(note.en_vie());
    }
}
