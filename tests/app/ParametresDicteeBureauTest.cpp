// The settings window's Dictation tab of the running program, clicked and
// typed into as a user would: the engines, the user's command, a microphone
// of the test's ALSA devices, the longest recording, the readiness check, the
// voice model downloaded from a fake site on a loopback port, and Save.
#include "app/support/NoteReelle.h"
#include "support/ArchiveDeTest.h"
#include "support/LectureFichier.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;
using zeltra::test::attendre_que;
using zeltra::test::shell;
using Serveur = zeltra::test::ServeurHttpFactice;

namespace
{

constexpr const char* CHEMIN_MODELE = "/vosk/models/vosk-model-small-fr-0.22.zip";

class ParametresDicteeBureau : public ::testing::Test
{
protected:
    zeltra::test::NoteReelle note;

    fs::path config() const { return note.dossier / "home/.config/zeltra-memo/config.json"; }

    std::string texte(const std::string& nom) const
    {
        const auto c = note.controle(nom);
        return c ? c->texte : std::string{};
    }
    bool montre(const std::string& nom) const
    {
        return attendre_que([&] { return note.controle(nom).has_value(); });
    }
    // The state line once a check has written a line starting with `debut`.
    bool etat_commence_par(const std::string& debut) const
    {
        return attendre_que([&] { return texte("etat_dictee").starts_with(debut); });
    }
    // The settings from the note's button, then the tab: back from General
    // past About with the keyboard.
    void ouvrir_onglet()
    {
        note.cliquer("parametres");
        ASSERT_TRUE(montre("onglet_general")) << note.journal();
        note.cliquer("reapparition");
        shell("xdotool key --clearmodifiers ctrl+shift+Tab");
        ASSERT_TRUE(montre("onglet_apropos"));
        shell("xdotool key --clearmodifiers ctrl+shift+Tab");
        ASSERT_TRUE(montre("onglet_dictee")) << note.journal();
    }
    // Replaces a field's text from the keyboard.
    void taper(const std::string& nom, const std::string& valeur)
    {
        note.cliquer(nom);
        shell("xdotool key --clearmodifiers ctrl+a");
        shell("xdotool type --delay 20 '" + valeur + "'");
    }
};

} // namespace

TEST_F(ParametresDicteeBureau, EveryControlOfTheTabDrivenByRealEventsEndsInTheFileAndTheSession)
{
    ::setenv("no_proxy", "127.0.0.1", 1);
    fs::create_directories(note.dossier / "home");
    // Two capture devices of the test's own: the default one and a second
    // one by name, both reading silence from a file.
    std::ofstream(note.dossier / "home/.asoundrc")
        << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n  infile \"/dev/zero\"\n"
           "  format \"raw\"\n}\n"
           "pcm.micro_zeltra {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n  infile \"/dev/zero\"\n"
           "  format \"raw\"\n  hint.description \"Micro de test\"\n}\n";
    const auto script = note.dossier / "transcrire.sh";
    std::ofstream(script) << "#!/bin/sh\necho bonjour\n";
    const std::string commande = "sh " + script.string() + " {wav}";

    const auto archive = note.dossier / "modele.zip";
    zeltra::test::ecrire_archive(archive, zeltra::test::FormatDeTest::zip,
                                 {zeltra::test::dossier("vosk-model-small-fr-0.22/"),
                                  zeltra::test::fichier("vosk-model-small-fr-0.22/README", "pas un vrai modèle\n")});
    const auto empreinte = shell("sha256sum '" + archive.string() + "'").first.substr(0, 64);
    Serveur site;
    site.repondre([&](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
        if (r.chemin != CHEMIN_MODELE)
            return {404, {}, "not here"};
        Serveur::Reponse reponse;
        reponse.fichier = archive;
        return reponse;
    });
    fs::create_directories(config().parent_path());
    std::ofstream(config()) << nlohmann::ordered_json{{"onboarding_fait", true},
                                                      {"dictee",
                                                       {{"moteur", "vosk"},
                                                        {"origine_modeles", site.adresse()},
                                                        {"empreinte_modele", empreinte}}}}
                                   .dump();
    note.demarrer();

    ASSERT_NO_FATAL_FAILURE(ouvrir_onglet());
    // The devices come from a worker after the tab shows.
    ASSERT_TRUE(attendre_que([&] { return texte("compte_micros").starts_with("Microphones found: "); }))
        << texte("compte_micros");
    const int micros = std::stoi(texte("compte_micros").substr(std::string("Microphones found: ").size()));
    EXPECT_GE(micros, 2) << texte("compte_micros");
    // No model yet: Vosk cannot work, the microphone can.
    ASSERT_TRUE(etat_commence_par("❌ Engine vosk: unavailable · Microphone: ready")) << texte("etat_dictee");
    note.capture("parametres-dictee-ouvert");

    // The voice model from the fake site: installed, the application reloads,
    // the tab checks again.
    note.cliquer("telecharger_modele");
    ASSERT_TRUE(montre("oui_modele")) << note.journal();
    note.capture("parametres-dictee-question-modele");
    note.cliquer("oui_modele");
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("module vocal : installé"); })) << note.journal();
    EXPECT_TRUE(attendre_que([&] { return note.journal_contient("configuration rechargée (ia=none, dictée=vosk)"); }))
        << note.journal();
    EXPECT_TRUE(fs::exists(note.dossier / "home/.local/share/zeltra-memo/modeles/vosk-model-small-fr-0.22/README"));
    EXPECT_EQ(site.nombre(), 1u);
    ASSERT_TRUE(etat_commence_par("✅ Engine vosk: ready · Microphone: ready")) << texte("etat_dictee");
    note.capture("parametres-dictee-modele-installe");

    // Each engine checked as chosen on screen, before any save.
    note.cliquer("moteur_whisper");
    note.cliquer("verifier_dictee");
    ASSERT_TRUE(etat_commence_par("❌ Engine whisper: unavailable · Microphone: ready")) << texte("etat_dictee");
    note.capture("parametres-dictee-whisper");
    note.cliquer("moteur_commande");
    note.cliquer("verifier_dictee");
    ASSERT_TRUE(etat_commence_par("❌ Engine command: unavailable")) << texte("etat_dictee");
    taper("commande_dictee", commande);
    ASSERT_TRUE(attendre_que([&] { return texte("commande_dictee") == commande; })) << texte("commande_dictee");
    note.cliquer("verifier_dictee");
    ASSERT_TRUE(etat_commence_par("✅ Engine command: ready · Microphone: ready")) << texte("etat_dictee");

    // The first listed device after the system's default, from the drop-down's list.
    note.cliquer("micro_dictee");
    shell("xdotool key --clearmodifiers Home Down");
    note.capture("parametres-dictee-micros");
    shell("xdotool key --clearmodifiers Return");
    taper("duree_dictee", "90");
    note.capture("parametres-dictee-rempli");

    note.cliquer("enregistrer_dictee");
    ASSERT_TRUE(attendre_que([&] {
        return note.journal_contient("configuration rechargée (ia=none, dictée=commande)");
    })) << note.journal();
    const auto ecrit = nlohmann::json::parse(zeltra::test::lire_fichier(config()))["dictee"];
    EXPECT_EQ(ecrit["moteur"], "commande");
    EXPECT_EQ(ecrit["commande"], commande);
    EXPECT_EQ(ecrit["duree_max"], 90);
    // Not the system's default entry: a listed device's index.
    EXPECT_TRUE(ecrit["peripherique"].is_number_integer()) << ecrit.dump();
    EXPECT_EQ(ecrit["origine_modeles"], site.adresse());
    EXPECT_TRUE(etat_commence_par("✅ Engine command: ready"));
    note.capture("parametres-dictee-enregistre");

    EXPECT_TRUE(note.en_vie());
    EXPECT_EQ(note.journal().find("Negative sizes"), std::string::npos) << note.journal();
    EXPECT_EQ(note.journal().find("CRITICAL"), std::string::npos) << note.journal();
    EXPECT_EQ(note.journal().find("erreur d'interface"), std::string::npos) << note.journal();
}

TEST_F(ParametresDicteeBureau, WithoutAnyCaptureDeviceTheTabSaysOneThingOfTheMicrophone)
{
    // arecord is there, but the only capture device is a card that does not exist.
    fs::create_directories(note.dossier / "home");
    std::ofstream(note.dossier / "home/.asoundrc") << "pcm.!default {\n  type hw\n  card 7\n}\n";
    fs::create_directories(config().parent_path());
    std::ofstream(config()) << nlohmann::ordered_json{{"onboarding_fait", true},
                                                      {"dictee", {{"moteur", "commande"}, {"commande", "cat {wav}"}}}}
                                   .dump();
    note.demarrer();
    ASSERT_NO_FATAL_FAILURE(ouvrir_onglet());
    ASSERT_TRUE(attendre_que([&] { return texte("compte_micros") == "No microphone found."; }))
        << texte("compte_micros");
    ASSERT_TRUE(etat_commence_par("❌ ")) << texte("etat_dictee");
    EXPECT_TRUE(texte("etat_dictee").ends_with(" · Microphone: cannot record")) << texte("etat_dictee");
    note.capture("parametres-dictee-sans-micro");
    EXPECT_TRUE(note.en_vie());
}
