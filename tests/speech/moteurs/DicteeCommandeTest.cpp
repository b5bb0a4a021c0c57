/*
 * Runs the dictation engine that hands a WAV file to a command line chosen by the user, with real
 * shell commands instead of mocks. The template's marker is replaced by the quoted path, the shell
 * runs the line, and its output is cleaned into the transcribed text or turned into a
 * `DicteeIndisponible` message. The cases cover quoting, output clean-up, failing commands, the
 * output limit and the timeout. Expected messages are French literals, so the fixture sets the
 * language around each test.
 */
#include "speech/moteurs/DicteeCommande.h"
#include "speech/DicteeIndisponible.h"

#include "WavDeTest.h"
#include "i18n/Traduction.h"
#include "platform/processus/ProcessusEnfant.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <thread>

namespace
{

using namespace std::chrono_literals;
using zeltra::DicteeCommande;
using zeltra::DicteeIndisponible;
using zeltra::test::RepertoireTemporaire;

class DicteeCommandeTest : public ::testing::Test
{
protected:
    void SetUp() override { zeltra::definir_langue("fr"); }
    // The language is global to the process, so it is put back for the tests of other files.
    void TearDown() override { zeltra::definir_langue("en"); }

    std::string echec(const DicteeCommande& moteur, const std::filesystem::path& wav)
    {
        // Success is prefixed so that one string tells both outcomes apart: a command that printed
        // an error text could not pass for a failure.
        try {
            const auto texte = moteur.transcrire(wav);
            return "réussite : " + texte;
        } catch (const DicteeIndisponible& e) {
            return e.what();
        }
    }

    RepertoireTemporaire dossier_;
};

TEST_F(DicteeCommandeTest, LeScriptDeLUtilisateurRecoitLeWavQuelQueSoitSonCheminEtSaPhraseRevient)
{
    // Spaces, quotes of both kinds, a dollar and a backquote: the path must
    // reach the script as one word, unchanged.
    const auto sous_dossier = dossier_ / "mes enregistrements l'\"été\" $HOME `id`";
    std::filesystem::create_directories(sous_dossier);
    const auto wav = sous_dossier / "memo-dictee- 1.wav";
    zeltra::test::ecrire_silence(wav, 0.5);
    const auto trace = dossier_ / "trace";

    // `{wav}` stands without quotes because the engine adds them itself. The other paths are
    // quoted by hand, as they are ordinary parts of the template.
    const DicteeCommande moteur{"ZM_TRACE=" + zeltra::citer_pour_le_shell(trace.string()) + " sh " +
                                zeltra::citer_pour_le_shell(zeltra::test::script_dictee()) + " {wav}"};
    EXPECT_TRUE(moteur.disponible());
    EXPECT_EQ(moteur.nom(), "commande");
    EXPECT_EQ(moteur.transcrire(wav), "rendez-vous chez le dentiste demain à 10h 8000");
    std::ifstream lu{trace};
    std::string recu;
    std::getline(lu, recu);
    // The script's own trace is compared, which shows the path as it arrived after the shell had
    // parsed it.
    EXPECT_EQ(recu, wav.string());
}

TEST_F(DicteeCommandeTest, ChaqueMarqueEstRemplaceeEtUnModeleSansMarqueTourneTelQuel)
{
    // `ligne` only builds the text, quotes included, while `transcrire` runs it and the shell
    // takes the quotes away again. The pipe in the second template works because a shell
    // interprets the whole line.
    const DicteeCommande deux{"echo {wav} {wav}"};
    EXPECT_EQ(deux.ligne("/tmp/a b.wav"), "echo '/tmp/a b.wav' '/tmp/a b.wav'");
    EXPECT_EQ(deux.transcrire("/tmp/a b.wav"), "/tmp/a b.wav /tmp/a b.wav");
    const DicteeCommande sans{"echo bonjour | tr a-z A-Z"};
    EXPECT_EQ(sans.ligne("/tmp/x.wav"), "echo bonjour | tr a-z A-Z");
    EXPECT_EQ(sans.transcrire("/tmp/x.wav"), "BONJOUR");
}

TEST_F(DicteeCommandeTest, CeQueLaCommandeEcritOuRateDonneUnTexteOuUnMessageClair)
{
    const auto wav = dossier_ / "d.wav";
    zeltra::test::ecrire_silence(wav, 0.2);
    const std::string en_erreur = "La commande de dictée s'est terminée en erreur.";
    // The doubled backslashes leave the escapes for the shell's `printf`. In the accent case
    // `\355\240\200` is the three-byte form of a surrogate, which UTF-8 forbids, so it goes like
    // the two stray bytes before it. A non-zero exit discards even text already printed. The limit
    // in the expected message comes from `SORTIE_MAX`, so it follows the constant.
    const struct {
        const char* modele;
        std::string attendu;
    } cas[] = {
        {"printf 'bonjour\\n\\n'", "réussite : bonjour"},
        {"printf '  \\t appeler Jean demain \\r\\n'", "réussite : appeler Jean demain"},
        // Undecodable bytes are dropped, valid accents kept.
        {"printf 'caf\\303\\251 \\377\\300ok \\355\\240\\200fin'", "réussite : café ok fin"},
        // Silence heard as nothing is an empty text, not a failure.
        {"true", "réussite : "},
        {"cat {wav} > /dev/null", "réussite : "},
        {"echo 'texte quand même'; exit 1", en_erreur},
        {"commande-de-dictee-introuvable {wav}", en_erreur},
        {"kill -9 $$", en_erreur},
        {"head -c 1048576 /dev/zero | tr '\\000' a",
         "La commande de dictée a échoué : > " + std::to_string(DicteeCommande::SORTIE_MAX / 1024) + " KiB"},
        {"", "Le moteur de dictée n'est pas installé."},
    };
    for (const auto& [modele, attendu] : cas)
        EXPECT_EQ(echec(DicteeCommande{modele}, wav), attendu) << modele;
    EXPECT_FALSE(DicteeCommande{""}.disponible());
    // Only a completely empty template counts as no engine; a blank is not trimmed away.
    EXPECT_TRUE(DicteeCommande{" "}.disponible());
}

TEST_F(DicteeCommandeTest, UneCommandeQuiNeFinitPasEstTueeAvecToutSonGroupe)
{
    const auto groupe = dossier_ / "groupe";
    // A pipeline whose both ends hang; $$ is the shell, leader of the group.
    const DicteeCommande moteur{"echo $$ > " + zeltra::citer_pour_le_shell(groupe.string()) + "; sleep 60 | cat",
                                300ms};
    // The recording does not exist, which does not matter here: the template has no marker.
    EXPECT_EQ(echec(moteur, dossier_ / "x.wav"), "La commande de dictée a échoué : timeout (300 ms)");

    std::ifstream lu{groupe};
    pid_t leader = 0;
    ASSERT_TRUE(lu >> leader);
    // The killed members are reaped by the system soon after; none may survive.
    bool disparu = false;
    for (int essai = 0; essai < 100 && !disparu; ++essai) {
        // Signal 0 delivers nothing and only asks whether the group still has a member. ESRCH
        // means none is left. The loop waits about 5 seconds at most, far less than the 60 of
        // `sleep`, so a survivor cannot end by itself and pass unnoticed.
        disparu = ::kill(-leader, 0) != 0 && errno == ESRCH;
        if (!disparu)
            std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(disparu);
}

} // namespace
