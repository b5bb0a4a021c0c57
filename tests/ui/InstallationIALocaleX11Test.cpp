// The local AI install dialog on a real X display with openbox, clicked with
// real X events: a small program opens it over a window of its own and
// writes each outcome it reports; the downloads come from a fake release
// site and model hub on a loopback port. Screenshots go to the artefacts.
#include "app/support/NoteReelle.h"
#include "support/Enfant.h"
#include "support/IALocaleDeTest.h"
#include "support/LectureFichier.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::shell;
using Serveur = zeltra::test::ServeurHttpFactice;

namespace
{

using zeltra::test::CHEMIN_MODELE;
using zeltra::test::CHEMIN_MOTEUR;

// Every test gets a fresh folder, site and child process. The constructor writes the two files to
// download; a test then calls servir, so that the answers are in place before anything is asked,
// and ouvrir, which starts the program. After that the test clicks through the plan of controls
// and reads three witnesses: the outcomes file, the log and the count of requests at the site.
class InstallationIALocaleX11 : public ::testing::Test
{
protected:
    // Used for its folder, its plan of the controls, its clicks and screenshots.
    zeltra::test::NoteReelle ecran;
    Serveur site;
    // Declared last, so destroyed first: the child's object goes before the site it downloads from
    // and the folder it writes in.
    std::unique_ptr<zeltra::test::Enfant> harnais;

    InstallationIALocaleX11()
    {
        ::setenv("no_proxy", "127.0.0.1", 1);
        // Both files must exist before ouvrir, which computes their digests for the child's
        // arguments.
        zeltra::test::ecrire_archive_moteur_linux(ecran.dossier / "moteur.tar.gz");
        // 3u << 20 is 3 x 1,048,576 = 3,145,728 bytes, the 3 MB at the end of the progress text.
        zeltra::test::ecrire_modele(ecran.dossier / "modele.gguf", 3u << 20);
    }

    fs::path ia_locale() const { return ecran.dossier / "donnees/ia-locale"; }
    std::string journal() const { return zeltra::test::lire_fichier(ecran.dossier / "logs/zeltra-memo.log"); }
    // The log is read again at each call, so this can be polled while the child is still writing.
    bool journal_contient(const std::string& texte) const { return journal().find(texte) != std::string::npos; }
    std::string issues() const { return zeltra::test::lire_fichier(ecran.dossier / "issues"); }

    // The model in slow pieces, so the progress can be seen and Later pressed mid-way.
    void servir(std::chrono::milliseconds pause)
    {
        site.repondre([this, pause](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
            Serveur::Reponse reponse;
            if (r.chemin == CHEMIN_MOTEUR) {
                reponse.fichier = ecran.dossier / "moteur.tar.gz";
            } else if (r.chemin == CHEMIN_MODELE) {
                reponse.fichier = ecran.dossier / "modele.gguf";
                // 128u << 10 is 131,072 bytes, so the model goes out in 24 pieces: about 2.4 s
                // with a pause of 100 ms, about 9.6 s with 400 ms.
                reponse.morceau = 128u << 10;
                reponse.pause = pause;
            } else {
                return {404, {}, "not here"};
            }
            return reponse;
        });
    }

    // Without an argument the child is given the real digest of the archive on disk; a test passes
    // another one to make the check of the engine fail. The model's digest is the real one in both
    // cases.
    void ouvrir(const std::string& empreinte_moteur = {})
    {
        ::setenv("ZM_PLAN_CONTROLES", (ecran.dossier / "plan").c_str(), 1);
        // ZM_HARNAIS must name the program to run: getenv gives null when it is unset, and a
        // std::string cannot be built from null. The plan's variable is set beforehand because a
        // process receives its environment when it starts.
        harnais = std::make_unique<zeltra::test::Enfant>(std::vector<std::string>{
            std::getenv("ZM_HARNAIS"), (ecran.dossier / "donnees").string(), site.adresse(),
            empreinte_moteur.empty() ? zeltra::test::sha256_de(ecran.dossier / "moteur.tar.gz") : empreinte_moteur,
            zeltra::test::sha256_de(ecran.dossier / "modele.gguf"), (ecran.dossier / "issues").string(),
            (ecran.dossier / "logs").string()});
        // No test may click before the dialog's button is in the plan, so the wait is done here
        // for all of them.
        ASSERT_TRUE(montre("installer_ia_locale"));
    }

    bool montre(const std::string& nom) const
    {
        return attendre_que([&] { return ecran.controle(nom).has_value(); });
    }
    bool parti(const std::string& nom) const
    {
        return attendre_que([&] { return !ecran.controle(nom).has_value(); });
    }
    // The outcomes reported so far, once the first came; a second one would
    // show in the short wait after it.
    std::string issue_finale() const
    {
        // The result of the wait is dropped on purpose: on a timeout the text is still empty, and
        // the caller's comparison fails showing it.
        attendre_que([&] { return !issues().empty(); });
        std::this_thread::sleep_for(500ms);
        return issues();
    }

    bool provisoires() const
    {
        std::error_code erreur;
        // With the error code, a folder that does not exist gives an empty loop instead of an
        // exception, so a download that never created it counts as having left nothing.
        for (const auto& entree : fs::directory_iterator(ia_locale(), erreur))
            if (entree.path().filename().string().starts_with("memo-ia-"))
                return true;
        return false;
    }
    // The window manager's close, or Escape, on the dialog once it has the
    // focus: nothing asked of the site, Later reported once.
    void fermer_sans_installer(bool par_echap)
    {
        servir(60ms);
        ouvrir();
        // A fatal assertion in this helper returns from the helper alone, not from the test, so
        // the tests that use it do nothing after the call.
        ASSERT_TRUE(ecran.controle("fenetre_ia_locale"));
        ecran.cliquer("titre_ia_locale");
        if (par_echap) {
            // xdotool prints one window id per line, and the first is used. The pattern is
            // anchored at both ends so that a longer title containing these words does not match.
            const auto id =
                shell("xdotool search --all --pid " + std::to_string(harnais->pid()) + " --name '^Local AI$'").first;
            ASSERT_FALSE(id.empty());
            // --sync waits until the window is active before the key is sent; otherwise Escape
            // could reach the window that had the focus before.
            shell("xdotool windowactivate --sync " + id.substr(0, id.find('\n')) + " key --clearmodifiers Escape");
        } else {
            ASSERT_TRUE(zeltra::test::fermer_par_le_gestionnaire(harnais->pid(), "Local AI"));
        }
        EXPECT_TRUE(parti("fenetre_ia_locale"));
        EXPECT_EQ(issue_finale(), "false\n");
        EXPECT_EQ(site.nombre(), 0u);
        // Closing the dialog must not end the program: the plan still lists the control
        // underneath.
        EXPECT_TRUE(ecran.controle("racine").has_value());
    }
};

} // namespace

TEST_F(InstallationIALocaleX11, InstallShowsTheProgressThenTheInstalledBoxWhoseOkReportsTrue)
{
    servir(100ms);
    ouvrir();
    ecran.capture("ia-locale-consentement");
    const auto fenetre =
        shell("xdotool search --all --pid " + std::to_string(harnais->pid()) + " --name '^Local AI$'").first;
    ASSERT_FALSE(fenetre.empty());
    // The window manager publishes this list itself. A window of fixed size is offered neither
    // maximising nor resizing, so both words must be missing.
    const auto actions = shell("xprop -id " + fenetre.substr(0, fenetre.find('\n')) + " _NET_WM_ALLOWED_ACTIONS").first;
    EXPECT_EQ(actions.find("MAXIMIZE"), std::string::npos) << actions;
    EXPECT_EQ(actions.find("RESIZE"), std::string::npos) << actions;

    ecran.cliquer("installer_ia_locale");
    // A step in the middle is awaited, not the first or last, which proves that the text moves
    // during the download.
    ASSERT_TRUE(attendre_que([&] {
        const auto etat = ecran.controle("etat_ia_locale");
        return etat && etat->texte == "Downloading modèle: 1 / 3 MB";
    })) << journal();
    // Pressed again while it downloads: nothing more is asked of the site.
    if (const auto installer = ecran.controle("installer_ia_locale"))
        ecran.cliquer(*installer);
    ecran.capture("ia-locale-progression");

    ASSERT_TRUE(montre("ok_installee_ia_locale")) << journal();
    EXPECT_FALSE(ecran.controle("fenetre_ia_locale").has_value());
    ecran.capture("ia-locale-installee");
    // The finished installation is not an outcome yet: nothing is written until OK is pressed.
    EXPECT_EQ(issues(), "");
    ecran.cliquer("ok_installee_ia_locale");
    EXPECT_EQ(issue_finale(), "true\n");
    EXPECT_TRUE(parti("installee_ia_locale"));
    // One request for the engine and one for the model; a download started by the second press
    // would raise the count.
    EXPECT_EQ(site.nombre(), 2u);
    EXPECT_TRUE(fs::is_regular_file(ia_locale() / "qwen2.5-1.5b-instruct-q4_k_m.gguf"));
    EXPECT_TRUE(journal_contient("INFO pinola.ia_locale: ia locale : installation demandée")) << journal();
    EXPECT_TRUE(journal_contient("INFO pinola.ia_locale: ia locale : installée")) << journal();
}

TEST_F(InstallationIALocaleX11, LaterDuringASlowDownloadReportsFalseOnceAndLeavesNoPartialFile)
{
    servir(400ms);
    ouvrir();
    ecran.cliquer("installer_ia_locale");
    // Only the start of the text is compared, since any step will do: with about 9.6 s of download
    // there is time to press Later.
    ASSERT_TRUE(attendre_que([&] {
        const auto etat = ecran.controle("etat_ia_locale");
        return etat && etat->texte.starts_with("Downloading modèle: ");
    })) << journal();
    ecran.cliquer("plus_tard_ia_locale");
    EXPECT_TRUE(parti("fenetre_ia_locale"));
    // The dialog may go before the download has stopped, so the log line is awaited before the
    // folder is searched for partial files.
    EXPECT_TRUE(attendre_que([&] { return journal_contient("INFO pinola.ia_locale: ia locale : annulée"); }))
        << journal();
    EXPECT_EQ(issue_finale(), "false\n");
    EXPECT_FALSE(provisoires());
    EXPECT_FALSE(fs::exists(ia_locale() / "qwen2.5-1.5b-instruct-q4_k_m.gguf"));
    // Giving up is neither a failure nor a success, so neither of the two boxes may appear.
    EXPECT_FALSE(ecran.controle("echec_ia_locale").has_value());
    EXPECT_FALSE(ecran.controle("installee_ia_locale").has_value());
}

TEST_F(InstallationIALocaleX11, ClosingTheWindowThroughTheWindowManagerActsAsLater)
{
    fermer_sans_installer(false);
}

TEST_F(InstallationIALocaleX11, EscapeActsAsLater)
{
    fermer_sans_installer(true);
}

TEST_F(InstallationIALocaleX11, AFailureShowsOneErrorBoxWhoseOkReportsFalse)
{
    servir(0ms);
    ouvrir(std::string(64, '0'));
    ecran.cliquer("installer_ia_locale");
    ASSERT_TRUE(montre("ok_echec_ia_locale")) << journal();
    EXPECT_FALSE(ecran.controle("fenetre_ia_locale").has_value());
    ecran.capture("ia-locale-echec");
    // As with success, the outcome waits for the OK of the box.
    EXPECT_EQ(issues(), "");
    ecran.cliquer("ok_echec_ia_locale");
    EXPECT_EQ(issue_finale(), "false\n");
    EXPECT_TRUE(parti("echec_ia_locale"));
    EXPECT_FALSE(provisoires());
    EXPECT_TRUE(journal_contient("ERROR pinola.ia_locale: ia locale : échec")) << journal();
    // The reason in the log names the engine, the one file whose expected digest was replaced.
    EXPECT_TRUE(journal_contient("empreinte inattendue (moteur)")) << journal();
}
