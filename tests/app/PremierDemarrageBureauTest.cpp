// A new user's first start of the whole program on a real display: the
// first-run assistant over the note, its choices written, and the two
// downloads it asked for run one after the other against fake sites on the
// loopback, the voice model without a second question, the local AI's server
// started at the end.
#include "app/support/NoteReelle.h"
#include "support/ArchiveDeTest.h"
#include "support/IALocaleDeTest.h"
#include "support/LectureFichier.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::shell;
using Serveur = zeltra::test::ServeurHttpFactice;

namespace
{

// A radio button spans its screen's width but answers only on its circle
// and its label.
void cocher(zeltra::test::NoteReelle& note, const std::string& nom)
{
    ASSERT_TRUE(note.attendre(nom));
    auto radio = *note.controle(nom);
    radio.largeur = 40;
    note.cliquer(radio);
}

} // namespace

TEST(PremierDemarrage, TheAssistantsVoiceAndLocalAiChoicesRunTheirDownloadsOneAfterTheOther)
{
    zeltra::test::NoteReelle note;
    note.assistant = true;
    ::setenv("no_proxy", "127.0.0.1", 1);
    ::setenv("ZM_FAUX_LLAMA_JOURNAL", (note.dossier / "demarrages.txt").c_str(), 1);
    ::setenv("ZM_FAUX_LLAMA_DELAI_MS", "0", 1);

    // The voice model site, the release site and the model hub, on one fake server.
    const auto voix = note.dossier / "voix.zip";
    zeltra::test::ecrire_archive(voix, zeltra::test::FormatDeTest::zip,
                                 {zeltra::test::dossier("vosk-model-small-fr-0.22/"),
                                  zeltra::test::fichier("vosk-model-small-fr-0.22/README", "pas un vrai modèle\n")});
    const auto moteur = note.dossier / "moteur.tar.gz";
    const auto modele = note.dossier / "modele.gguf";
    zeltra::test::ecrire_archive_moteur_linux(moteur);
    zeltra::test::ecrire_modele(modele);
    Serveur site;
    site.repondre([&](const Serveur::RequeteRecue& r) {
        Serveur::Reponse reponse;
        reponse.fichier = r.chemin.ends_with(".zip") ? voix : r.chemin.ends_with(".tar.gz") ? moteur : modele;
        return reponse;
    });
    // Only where downloads come from: for the program, still a new user.
    const auto dossier = note.dossier / "home/.config/zeltra-memo";
    fs::create_directories(dossier);
    std::ofstream(dossier / "config.json") << nlohmann::ordered_json{
        {"dictee", {{"origine_modeles", site.adresse()}, {"empreinte_modele", zeltra::test::sha256_de(voix)}}},
        {"ia_locale",
         {{"origine_moteur", site.adresse()},
          {"origine_modele", site.adresse()},
          {"empreinte_moteur", zeltra::test::sha256_de(moteur)},
          {"empreinte_modele",
           zeltra::test::sha256_de(modele)}}}}.dump();

    note.demarrer();
    ASSERT_TRUE(note.attendre("onb_suivant")) << note.journal();
    note.capture("premier-demarrage-assistant");
    note.cliquer("onb_suivant");
    cocher(note, "onb_voix_oui");
    note.cliquer("onb_suivant");
    cocher(note, "onb_ia_ialocale");
    note.cliquer("onb_suivant");
    note.cliquer("onb_suivant");
    note.capture("premier-demarrage-fin");
    note.cliquer("onb_suivant"); // Finish

    // The voice model first, without asking again what its screen asked;
    // the local AI waits for it to be over.
    EXPECT_TRUE(note.attendre("onb_suivant", false));
    EXPECT_EQ(note.config()["onboarding_fait"], true);
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("module vocal : installé"); })) << note.journal();
    ASSERT_TRUE(note.attendre("installer_ia_locale")) << note.journal();
    EXPECT_FALSE(note.controle("question_modele").has_value());
    EXPECT_EQ(site.nombre(), 1u);
    note.cliquer("installer_ia_locale");
    ASSERT_TRUE(note.attendre("ok_installee_ia_locale", true, 60s)) << note.journal();
    note.cliquer("ok_installee_ia_locale");

    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("ia locale : serveur prêt"); }, 30s)) << note.journal();
    const auto config = note.config();
    EXPECT_EQ(config["ai"]["provider"], "local");
    EXPECT_EQ(config["onboarding_fait"], true);
    EXPECT_TRUE(fs::exists(note.dossier / "home/.local/share/zeltra-memo/modeles/vosk-model-small-fr-0.22/README"));

    shell("kill -TERM " + std::to_string(note.pid()));
    EXPECT_EQ(note.fin(), 0);
    for (const auto& demarrage : zeltra::test::lire_journal_faux_llama(note.dossier / "demarrages.txt"))
        EXPECT_NE(::kill(demarrage.pid, 0), 0);
}

// Closed on its third screen by the window manager or by Escape, the
// assistant is finished as by its last button.
class FermetureAssistant : public ::testing::TestWithParam<bool>
{
};

TEST_P(FermetureAssistant, ClosingTheAssistantOnItsThirdScreenStillFinishesIt)
{
    zeltra::test::NoteReelle note;
    note.assistant = true;
    note.demarrer();
    ASSERT_TRUE(note.attendre("onb_suivant")) << note.journal();
    note.cliquer("onb_suivant");
    note.cliquer("onb_suivant");
    ASSERT_TRUE(note.attendre("onb_ia_ialocale"));
    if (GetParam()) {
        const auto fenetre = note.fenetres("Getting started");
        ASSERT_EQ(fenetre.size(), 1u);
        shell("xdotool windowactivate --sync " + fenetre[0] + " key --clearmodifiers Escape");
    } else {
        ASSERT_TRUE(zeltra::test::fermer_par_le_gestionnaire(note.pid(), "Getting started"));
    }
    const bool ferme = note.attendre("onb_suivant", false);
    if (!ferme)
        note.capture("assistant-non-ferme");
    ASSERT_TRUE(ferme) << "active: " << shell("xdotool getactivewindow getwindowname").first
                       << "focus: " << shell("xdotool getwindowfocus getwindowname").first << note.journal();
    ASSERT_TRUE(attendre_que([&] {
        return fs::exists(note.dossier / "home/.config/zeltra-memo/config.json") &&
               note.config()["onboarding_fait"] == true;
    }));
    EXPECT_TRUE(note.en_vie());
    EXPECT_FALSE(note.controle("oui_modele").has_value());
}

INSTANTIATE_TEST_SUITE_P(PremierDemarrage, FermetureAssistant, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ByEscape" : "ByTheWindowManager"; });
