/*
 * Runs dictation sessions end to end: synthesised speech is fed through a file-backed ALSA device,
 * recorded, then handed to an engine that is either a shell command or a small class defined here.
 * The suite prepares the sound once in HOME. The tests then start a session, sleep while sound
 * accumulates, stop it and compare the returned text. The shell command leaves a trace of the
 * paths it was given, which is how the tests can check afterwards that the recording is gone from
 * disk.
 */
#include "speech/moteurs/SessionDictee.h"

#include "WavDeTest.h"
#include "i18n/Traduction.h"
#include "speech/DicteeIndisponible.h"
#include "speech/capture/Enregistreur.h"
#include "speech/moteurs/DicteeCommande.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using zeltra::DicteeCommande;
using zeltra::DicteeIndisponible;
using zeltra::Enregistreur;
using zeltra::FournisseurDictee;
using zeltra::SessionDictee;
using zeltra::test::RepertoireTemporaire;

// The microphone of these tests: the default ALSA capture device of the
// test's own HOME reads a French sentence spoken by espeak-ng.
class SessionDicteeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // HOME must be set by now, since a path cannot be built from a null pointer. The global
        // test environment points it at a temporary folder, so the .asoundrc written below stays
        // away from the user's own.
        const std::filesystem::path home = std::getenv("HOME");
        const auto parole = home / "parole.wav";
        const auto brut = home / "parole.raw";
        lancer({"espeak-ng", "-v", "fr", "-w", parole.string(), "rendez-vous chez le dentiste demain à dix heures"});
        // ALSA is told to read the input as raw, so the header has to go and the samples must
        // already be 16 kHz, mono, signed 16-bit.
        lancer({"sox", parole.string(), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", "-t", "raw",
                brut.string()});
        // The file plugin wraps the null device and serves the bytes of infile as captured sound.
        // The stream is a temporary, so the configuration is flushed and closed at the end of this
        // statement, before a test opens the device.
        std::ofstream{home / ".asoundrc"} << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                                          << "  file \"/dev/null\"\n  infile \"" << brut.string() << "\"\n"
                                          << "  format \"raw\"\n}\n";
    }

    // Returns void because the ASSERT macros need it. The error output is captured so that a
    // non-zero status can be reported with the tool's own message.
    static void lancer(std::vector<std::string> arguments)
    {
        zeltra::OptionsProcessus options;
        options.erreurs_capturees = true;
        zeltra::ProcessusEnfant outil{std::move(arguments), options};
        ASSERT_TRUE(outil.attendre(30s));
        ASSERT_EQ(outil.statut(), 0) << outil.erreurs();
    }

    // The expected messages below are compared literally in French; TearDown puts English back for
    // the other tests of the process.
    void SetUp() override { zeltra::definir_langue("fr"); }
    void TearDown() override { zeltra::definir_langue("en"); }

    // The test script as the user's command; it notes every path it receives.
    std::shared_ptr<DicteeCommande> commande(const std::string& suite = "") const
    {
        // Both paths are quoted for the shell, while `suite` is appended as is, so that "; exit 1"
        // can turn a script that did its work into a failing command.
        return std::make_shared<DicteeCommande>("ZM_TRACE=" + zeltra::citer_pour_le_shell(trace_.string()) + " sh " +
                                                zeltra::citer_pour_le_shell(zeltra::test::script_dictee()) + " {wav}" +
                                                suite);
    }

    std::vector<std::filesystem::path> recus() const
    {
        std::vector<std::filesystem::path> chemins;
        // If the command never ran, the trace does not exist, the first getline fails and the list
        // is empty.
        std::ifstream lu{trace_};
        for (std::string ligne; std::getline(lu, ligne);)
            chemins.emplace_back(ligne);
        return chemins;
    }

    // Returns the exception's message, or "réussite" when nothing was thrown, so one comparison
    // checks both that the action failed and why. Other exception types pass through and fail the
    // test.
    static std::string echec(const std::function<void()>& action)
    {
        try {
            action();
            return "réussite";
        } catch (const DicteeIndisponible& e) {
            return e.what();
        }
    }

    RepertoireTemporaire dossier_;
    // Must stay declared after dossier_, which its initialiser reads.
    std::filesystem::path trace_ = dossier_ / "trace";
    std::shared_ptr<Enregistreur> micro_ = std::make_shared<Enregistreur>();
};

TEST_F(SessionDicteeTest, DuMicroAuTexteEtLEnregistrementDisparait)
{
    ASSERT_TRUE(micro_->disponible());
    SessionDictee session{micro_, commande(), 5};
    EXPECT_FALSE(session.en_cours());
    session.demarrer();
    EXPECT_TRUE(session.en_cours());
    // At 16000 samples of 2 bytes per second, 600 ms is nominally 19200 bytes, well above the
    // recorder's minimum.
    std::this_thread::sleep_for(600ms);

    const std::string texte = session.terminer();
    EXPECT_FALSE(session.en_cours());
    const std::string debut = "rendez-vous chez le dentiste demain à 10h ";
    // Has to be an ASSERT: the next check parses what follows the prefix, and substr or stoi would
    // throw on another text. Sizes are in bytes on both sides, so the two-byte "à" does no harm.
    ASSERT_EQ(texte.substr(0, debut.size()), debut) << texte;
    // The script saw at least the recorder's minimum of 1000 bytes.
    EXPECT_GE(std::stoi(texte.substr(debut.size())), 500);
    // Stops here on an empty trace, which the indexing below could not survive.
    ASSERT_EQ(recus().size(), 1U);
    EXPECT_EQ(recus()[0].filename().string().substr(0, 12), "memo-dictee-");
    EXPECT_FALSE(std::filesystem::exists(recus()[0]));
}

TEST_F(SessionDicteeTest, UnMoteurQuiEchoueLaisseLaSessionPreteEtLEnregistrementEffaceQuandMeme)
{
    SessionDictee session{micro_, commande("; exit 1"), 5};
    session.demarrer();
    std::this_thread::sleep_for(300ms);
    // The script has already noted its path when exit 1 decides the status, so the deletion can
    // still be checked through recus().
    EXPECT_EQ(echec([&] { session.terminer(); }), "La commande de dictée s'est terminée en erreur.");
    EXPECT_FALSE(session.en_cours());
    ASSERT_EQ(recus().size(), 1U);
    EXPECT_FALSE(std::filesystem::exists(recus()[0]));

    // Nothing recording: the stop fails and the next click starts afresh.
    EXPECT_EQ(echec([&] { session.terminer(); }), "Aucun enregistrement en cours.");
    EXPECT_FALSE(session.en_cours());
    session.remplacer_moteur(commande());
    session.demarrer();
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(session.terminer().find("dentiste"), std::string::npos);
}

// An empty command makes the engine unavailable. The session must refuse before touching the
// recorder, which is shown by stopping the shared micro_ directly and getting the "no recording"
// error.
TEST_F(SessionDicteeTest, UnMoteurIndisponibleNeDemarreRien)
{
    SessionDictee session{micro_, std::make_shared<DicteeCommande>(""), 5};
    EXPECT_EQ(echec([&] { session.demarrer(); }), "Le moteur de dictée n'est pas installé.");
    EXPECT_FALSE(session.en_cours());
    // Nothing was recorded.
    EXPECT_EQ(echec([&] { micro_->arreter(); }), "Aucun enregistrement en cours.");
}

// An engine that looks at the session from inside a transcription.
class Observateur : public FournisseurDictee
{
public:
    std::string nom() const override { return "observateur"; }
    bool disponible() const override { return true; }
    std::string transcrire(const std::filesystem::path& wav) const override
    {
        en_cours_pendant = session->en_cours();
        wav_present = std::filesystem::exists(wav);
        // A new recording may start while this one is being transcribed, and
        // the configuration may change the engine meanwhile.
        session->remplacer_moteur(suivant);
        session->demarrer();
        return "observé";
    }

    // Not owned. The test sets it before terminer(), because transcrire() follows it without a
    // check.
    SessionDictee* session = nullptr;
    std::shared_ptr<const FournisseurDictee> suivant;
    // Both flags start at the opposite of what the test expects, so a transcription that never
    // happened cannot pass.
    mutable bool en_cours_pendant = true;
    mutable bool wav_present = false;
};

TEST_F(SessionDicteeTest, PendantLaTranscriptionLaSessionEstLibreEtLeMoteurPeutChanger)
{
    auto observateur = std::make_shared<Observateur>();
    SessionDictee session{micro_, observateur, 5};
    observateur->session = &session;
    observateur->suivant = commande();

    session.demarrer();
    std::this_thread::sleep_for(300ms);
    // The text comes from the observer although it replaced itself during the call: a
    // transcription finishes with the engine it began with.
    EXPECT_EQ(session.terminer(), "observé");
    EXPECT_FALSE(observateur->en_cours_pendant);
    EXPECT_TRUE(observateur->wav_present);
    // The second recording, started from inside, goes to the new engine.
    EXPECT_TRUE(session.en_cours());
    EXPECT_EQ(session.moteur(), observateur->suivant);
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(session.terminer().find("dentiste"), std::string::npos);
    // One path, not two: the first recording went to the observer, which writes no trace.
    EXPECT_EQ(recus().size(), 1U);
}

} // namespace
