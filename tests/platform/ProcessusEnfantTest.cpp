/*
 * Runs real shell commands through the child process class and checks what a caller relies on:
 * output captured without deadlock and up to a limit, exit status, stopping a whole process group,
 * clean-up on destruction, inherited descriptors, working folder and environment. The usual path
 * is to start a command, call attendre with a time limit and read sortie, erreurs and statut once
 * it returns true. A false return leaves the child running, to be waited for again or stopped. The
 * last two tests pass awkward texts through citer_pour_le_shell and let the shell read them back.
 */
#include "platform/processus/ProcessusEnfant.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::citer_pour_le_shell;
using zeltra::OptionsProcessus;
using zeltra::ProcessusEnfant;
using zeltra::test::RepertoireTemporaire;

// The limit applies to each stream separately; the default is 1 MiB.
OptionsProcessus capture_complete(std::size_t octets_max = 1 << 20)
{
    OptionsProcessus options;
    options.sortie_capturee = true;
    options.erreurs_capturees = true;
    options.octets_max = octets_max;
    return options;
}

// Builds what seq 1 n prints: n = 3 gives 1, 2 and 3, each followed by a line feed.
std::string suite(int n)
{
    std::string texte;
    for (int i = 1; i <= n; ++i)
        texte += std::to_string(i) + '\n';
    return texte;
}

// True once nothing is left of the process group, within a bound. Orphaned
// members are reaped by init, which may take its time.
bool groupe_disparu(long groupe)
{
    // 3000 tries 10 ms apart bound the wait to about 30 seconds.
    for (int essai = 0; essai < 3000; ++essai) {
        // Signal 0 delivers nothing and only probes; the negative number addresses the group.
        // ESRCH alone means gone, as EPERM would mean that members remain.
        if (::kill(static_cast<pid_t>(-groupe), 0) != 0 && errno == ESRCH)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST(ProcessusEnfant, UnEnfantQuiInondeSesDeuxFluxNeBloqueRienEtToutEstGarde)
{
    // Error output first: reading only the standard output would deadlock.
    auto enfant = ProcessusEnfant::par_le_shell("seq 1 300000 >&2; seq 1 300000; exit 3", capture_complete(4 << 20));
    ASSERT_TRUE(enfant.attendre(60s));
    const std::string attendu = suite(300000);
    // 300000 numbers make 1988895 bytes, far more than a pipe holds by default, yet under the 4
    // MiB limit, so nothing is cut.
    ASSERT_GT(attendu.size(), 1u << 20);
    EXPECT_EQ(enfant.erreurs(), attendu);
    EXPECT_EQ(enfant.sortie(), attendu);
    EXPECT_EQ(enfant.statut(), 3);
}

TEST(ProcessusEnfant, AuDelaDuPlafondLesOctetsSontLusEtJetes)
{
    auto enfant = ProcessusEnfant::par_le_shell("seq 1 300000; seq 1 300000 >&2", capture_complete(1000));
    // The largest delay, as a caller waiting for ever would pass.
    ASSERT_TRUE(enfant.attendre(std::chrono::milliseconds::max()));
    EXPECT_EQ(enfant.sortie(), suite(300000).substr(0, 1000));
    EXPECT_EQ(enfant.erreurs().size(), 1000u);
    // Status 0 shows that the writer could finish: had the pipe been closed at the limit, seq
    // would have failed.
    EXPECT_EQ(enfant.statut(), 0);
}

TEST(ProcessusEnfant, UnPipelineEnRetardEstArreteEnEntierParSonGroupe)
{
    // Both sleeps would outlast the test if the signal reached the shell alone. The shell is
    // stopped as well, which is why fini is never printed.
    auto enfant = ProcessusEnfant::par_le_shell("sleep 60 | sleep 60; echo fini", capture_complete());
    EXPECT_FALSE(enfant.attendre(100ms));
    EXPECT_TRUE(enfant.en_cours());
    enfant.terminer();
    ASSERT_TRUE(enfant.attendre(10s));
    // Death by a signal is reported as a shell does, 128 plus its number: 143 for SIGTERM.
    EXPECT_EQ(enfant.statut(), 128 + SIGTERM);
    EXPECT_EQ(enfant.sortie(), "");
    EXPECT_TRUE(groupe_disparu(enfant.identifiant()));
    EXPECT_FALSE(enfant.en_cours());
}

TEST(ProcessusEnfant, TuerVientABoutDUnEnfantQuiIgnoreLaDemande)
{
    // The word pret tells that the trap is set; asking for termination sooner could end the shell
    // before it ignores SIGTERM.
    auto enfant =
        ProcessusEnfant::par_le_shell("trap '' TERM; echo pret; while :; do sleep 1; done", capture_complete());
    // Short waits let the word arrive. If the child ends without printing anything, the assertion
    // stops the loop.
    while (enfant.sortie().empty())
        ASSERT_FALSE(enfant.attendre(10ms) && enfant.sortie().empty());
    enfant.terminer();
    EXPECT_FALSE(enfant.attendre(300ms));
    enfant.tuer();
    ASSERT_TRUE(enfant.attendre(10s));
    EXPECT_EQ(enfant.statut(), 128 + SIGKILL);
}

TEST(ProcessusEnfant, DetruitEnCoursIlEstTueEtRecolte)
{
    long groupe = 0;
    {
        auto enfant = ProcessusEnfant::par_le_shell("sleep 60 | sleep 60");
        groupe = enfant.identifiant();
        ASSERT_GT(groupe, 0);
        // After the move, deplace holds the child and is destroyed first at the end of the block,
        // then the moved-from enfant.
        auto deplace = std::move(enfant);
        EXPECT_TRUE(deplace.en_cours());
    }
    // Reaped: no zombie of ours is left to wait for.
    EXPECT_EQ(::waitpid(static_cast<pid_t>(groupe), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_TRUE(groupe_disparu(groupe));
}

TEST(ProcessusEnfant, UnProgrammeIntrouvableEchoueAvecLeTexteDuSysteme)
{
    try {
        ProcessusEnfant enfant({"zm-programme-qui-n-existe-pas", "-q"});
        FAIL() << "lancé";
    } catch (const zeltra::ErreurProcessus& erreur) {
        EXPECT_EQ(std::string(erreur.what()), std::strerror(ENOENT));
    }
    EXPECT_FALSE(zeltra::chercher_programme("zm-programme-qui-n-existe-pas"));
    const auto sh = zeltra::chercher_programme("sh");
    ASSERT_TRUE(sh);
    EXPECT_EQ(sh->filename(), "sh");
    EXPECT_TRUE(sh->is_absolute());
    // An absolute path to a program comes back unchanged, while a file that exists but is not
    // executable is refused.
    EXPECT_EQ(zeltra::chercher_programme(sh->string()), sh);
    EXPECT_FALSE(zeltra::chercher_programme("/etc/passwd"));
}

TEST(ProcessusEnfant, SeulsLesTroisFluxStandardParviennentALEnfant)
{
    // A descriptor of ours left without close-on-exec, as a library might.
    const int fuite = ::open("/dev/null", O_RDONLY);
    // Below 3 it would be one of the standard streams, which the child is meant to have.
    ASSERT_GE(fuite, 3);
    // $$ is the shell's own process number, so its descriptors are examined and not those of
    // readlink. The final exit 0 hides the failure status of the bracket test when the descriptor
    // is absent, as expected.
    auto enfant = ProcessusEnfant::par_le_shell("readlink /proc/$$/fd/0; [ -e /proc/$$/fd/" + std::to_string(fuite) +
                                                    " ] && echo fuite; exit 0",
                                                capture_complete());
    ASSERT_TRUE(enfant.attendre(10s));
    ::close(fuite);
    EXPECT_EQ(enfant.sortie(), "/dev/null\n");
    EXPECT_EQ(enfant.statut(), 0);
}

TEST(ProcessusEnfant, DossierEtVariablesDonnesParLAppelant)
{
    RepertoireTemporaire dossier;
    auto options = capture_complete();
    options.dossier = dossier.chemin();
    options.environnement = {{"ZM_ESSAI", "valeur à espaces"}, {"HOME", "/ailleurs"}};
    ProcessusEnfant enfant({"sh", "-c", "pwd; echo \"$ZM_ESSAI\"; echo \"$HOME\""}, options);
    ASSERT_TRUE(enfant.attendre(10s));
    // canonical is needed because pwd may print the resolved path when the temporary folder is
    // reached through a symbolic link.
    EXPECT_EQ(enfant.sortie(), fs::canonical(dossier.chemin()).string() + "\nvaleur à espaces\n/ailleurs\n");
}

// Our standard output and error go to a file until destruction, so that a
// test sees what a child sharing them wrote.
class FluxDetournes
{
public:
    explicit FluxDetournes(const fs::path& fichier)
    {
        // Text already buffered belongs to the old output and must leave before the descriptors
        // change.
        std::fflush(nullptr);
        // Both streams share this one opening and so one file offset: their writes follow each
        // other instead of overwriting.
        const int fd = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        for (int i = 0; i < 2; ++i) {
            anciens_[i] = ::dup(i + 1);
            ::dup2(fd, i + 1);
        }
        ::close(fd);
    }
    ~FluxDetournes()
    {
        // Anything buffered while diverted goes to the file before the old descriptors return.
        std::fflush(nullptr);
        for (int i = 0; i < 2; ++i) {
            ::dup2(anciens_[i], i + 1);
            ::close(anciens_[i]);
        }
    }
    // A copy would restore and close the saved descriptors a second time.
    FluxDetournes(const FluxDetournes&) = delete;
    FluxDetournes& operator=(const FluxDetournes&) = delete;

private:
    int anciens_[2] = {-1, -1};
};

TEST(ProcessusEnfant, SortiesJeteesRienNArriveDansLesNotresSaufCeQuiEstCapture)
{
    struct Cas {
        const char* nom;
        bool jetees;
        bool erreurs_capturees;
        const char* chez_nous; // what reached our streams
        const char* capturees; // what the object kept of stderr
    };
    // In the last case capturing wins over discarding for the error stream, while standard output
    // is still discarded.
    const std::vector<Cas> cas = {
        {"partagees", false, false, "repere-sortie\nrepere-erreurs\n", ""},
        {"jetees", true, false, "", ""},
        {"jetees sauf les erreurs capturees", true, true, "", "repere-erreurs\n"},
    };
    RepertoireTemporaire dossier;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        OptionsProcessus options;
        options.sorties_jetees = c.jetees;
        options.erreurs_capturees = c.erreurs_capturees;
        options.octets_max = 4 << 20;
        // Lives outside the block so that its results are checked with our own streams restored.
        std::optional<ProcessusEnfant> enfant;
        {
            const FluxDetournes detournes(dossier / "nos-flux");
            // Far more than a pipe holds, on both streams, then the markers.
            enfant.emplace(ProcessusEnfant::par_le_shell(
                "head -c 2000000 /dev/zero | tr '\\0' x; head -c 2000000 /dev/zero | tr '\\0' y >&2;"
                " echo repere-sortie; echo repere-erreurs >&2",
                options));
            ASSERT_TRUE(enfant->attendre(30s));
        }
        EXPECT_EQ(enfant->statut(), 0);
        const std::string chez_nous = zeltra::test::lire_fichier(dossier / "nos-flux");
        if (*c.chez_nous == '\0') {
            EXPECT_TRUE(chez_nous.empty()) << chez_nous.size() << " octets : " << chez_nous.substr(0, 80);
        } else {
            // 2,000,000 bytes per stream plus marker lines of 14 and 15 bytes: 4,000,029 in all.
            EXPECT_EQ(chez_nous.size(), 4'000'000 + std::strlen(c.chez_nous));
            EXPECT_NE(chez_nous.find("repere-sortie"), std::string::npos);
            EXPECT_NE(chez_nous.find("repere-erreurs"), std::string::npos);
        }
        EXPECT_EQ(enfant->erreurs().size(), c.erreurs_capturees ? 2'000'000 + std::strlen(c.capturees) : 0u);
        EXPECT_TRUE(enfant->erreurs().ends_with(c.capturees));
    }
}

TEST(CiterPourLeShell, LeShellRelitChaqueTexteTelQuel)
{
    const std::vector<std::string> textes = {"",
                                             "simple",
                                             "deux mots",
                                             "l'été",
                                             "\"guillemets\" et 'apostrophes'",
                                             "$HOME `id` $(id) \\ * ? ;|&<>",
                                             "ligne\nsuivante",
                                             "''''"};
    for (const auto& texte : textes) {
        // printf repeats its format for each argument, so deux mots left unquoted would come out
        // as deuxmots.
        auto enfant = ProcessusEnfant::par_le_shell("printf %s " + citer_pour_le_shell(texte), capture_complete());
        ASSERT_TRUE(enfant.attendre(10s));
        EXPECT_EQ(enfant.sortie(), texte);
    }
}

TEST(CiterPourLeShell, UnCheminAEspacesEtGuillemetsAtteintLeBonFichier)
{
    RepertoireTemporaire racine;
    const fs::path dossier = racine / "mes dictées \"d'hier\"";
    fs::create_directories(dossier);
    // Left unquoted or in double quotes, $1 would be expanded by the shell and the name would no
    // longer match.
    const fs::path fichier = dossier / "note $1 'a'.txt";
    std::ofstream(fichier) << "contenu";
    auto enfant = ProcessusEnfant::par_le_shell("cat " + citer_pour_le_shell(fichier.string()), capture_complete());
    ASSERT_TRUE(enfant.attendre(10s));
    EXPECT_EQ(enfant.sortie(), "contenu");
    EXPECT_EQ(enfant.statut(), 0);
}

} // namespace
