/*
 * Runs the single-instance lock on Linux with real child processes, each test using its own
 * temporary state directory. The pid file there decides: instance_active reads it, then asks
 * whether that process exists and whether its command line names the application, and prendre
 * writes the caller's pid over whatever was there. Children play the first launch, the second
 * launch or an unrelated program. The waiting helpers must run before a pid is judged, because a
 * child's command line and state change shortly after it starts.
 */
#include "platform/VerrouInstance.h"
#include "log/Journal.h"
#include "support/Enfant.h"
#include "support/JournalDeTest.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using zeltra::VerrouInstance;
using zeltra::test::Enfant;
using zeltra::test::journal_ecrit;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

void ecrire(const fs::path& fichier, const std::string& texte)
{
    // The temporary stream truncates the file and closes at the end of the statement, so the text
    // is on disk before the caller's next step.
    std::ofstream(fichier, std::ios::binary) << texte;
}

// Ready before any test logs.
[[maybe_unused]] const bool journal_pret = (zeltra::test::preparer_journal_de_test(), true);

// Waits until the child's command line starts with `debut` (after its exec).
void attendre_exec(pid_t pid, const std::string& debut)
{
    // At most 500 tries of 10 ms, about five seconds. FAIL only leaves this helper, so the calling
    // test carries on with a failure recorded.
    for (int i = 0; i < 500; ++i) {
        if (lire_fichier("/proc/" + std::to_string(pid) + "/cmdline").starts_with(debut))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the child never ran " << debut;
}

// A process that has ended but not been reaped: it still answers signal 0,
// with an empty command line.
void attendre_zombie(pid_t pid)
{
    for (int i = 0; i < 500; ++i) {
        const std::string stat = lire_fichier("/proc/" + std::to_string(pid) + "/stat");
        // The program name stands in parentheses and may hold some itself, so the last one marks
        // its end. In "123 (true) Z" it is at index 9 and the state letter at 11.
        const auto fin = stat.rfind(')');
        if (fin != std::string::npos && stat.size() > fin + 2 && stat[fin + 2] == 'Z')
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    FAIL() << "the child never became a zombie";
}

TEST(VerrouInstance, LePremierLancementPrendLeVerrouLeSecondLeVoitEtLeLaisse)
{
    RepertoireTemporaire etat;
    Enfant premier({ZM_SONDE_VERROU, etat.chemin().string()});
    // The probe prints this only after prendre, so reading it guarantees that the pid file exists
    // before the second launch starts.
    ASSERT_EQ(premier.ligne(), "pris");
    EXPECT_EQ(lire_fichier(etat / "pinola.pid"), std::to_string(premier.pid()));
    EXPECT_EQ(VerrouInstance(etat.chemin()).instance_active(), premier.pid());

    Enfant second({ZM_SONDE_VERROU, etat.chemin().string()});
    EXPECT_EQ(second.ligne(), "actif " + std::to_string(premier.pid()));
    const int statut = second.attendre();
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    EXPECT_EQ(lire_fichier(etat / "pinola.pid"), std::to_string(premier.pid()));

    // The first ends in order: its pid file goes with it.
    premier.fermer_entree();
    // End of input ends the probe's loop, and returning from main destroys its lock. A raw wait
    // status of 0 also means a normal exit with code 0.
    EXPECT_EQ(premier.attendre(), 0);
    EXPECT_FALSE(fs::exists(etat / "pinola.pid"));
    EXPECT_EQ(VerrouInstance(etat.chemin()).instance_active(), std::nullopt);
}

TEST(VerrouInstance, UnFichierPidPerimeEstJournaliseIgnoreEtRemplace)
{
    RepertoireTemporaire etat;

    // Once waited for, the child is reaped and its pid names no process.
    Enfant fini({"true"});
    const pid_t mort = fini.pid();
    fini.attendre();

    Enfant editeur({"sleep", "30"});
    // Until its exec the child may still show this test's own command line, which counts as the
    // application's and would make it look like an instance.
    attendre_exec(editeur.pid(), "sleep");

    // Left unreaped through the cases below: waiting for it would turn this case into the dead pid
    // one.
    Enfant zombie({"true"});
    attendre_zombie(zombie.pid());

    struct Cas {
        pid_t pid;
        std::string ligne;
    };
    const Cas cas[] = {
        {mort, "INFO pinola: fichier pid périmé (le pid " + std::to_string(mort) + " n'existe plus) : ignoré"},
        {editeur.pid(), "INFO pinola: fichier pid périmé (le pid " + std::to_string(editeur.pid()) +
                            " appartient à un autre programme) : ignoré"},
        {zombie.pid(), "INFO pinola: fichier pid périmé (le pid " + std::to_string(zombie.pid()) +
                           " appartient à un autre programme) : ignoré"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.pid);
        ecrire(etat / "pinola.pid", std::to_string(c.pid));
        // Destroyed at the end of each turn, which releases the lock before the next stale pid is
        // written.
        VerrouInstance verrou(etat.chemin());
        EXPECT_EQ(verrou.instance_active(), std::nullopt);
        EXPECT_THAT(journal_ecrit(), HasSubstr(c.ligne));
        verrou.prendre();
        EXPECT_EQ(lire_fichier(etat / "pinola.pid"), std::to_string(::getpid()));
    }
    // A dead pid is not said to belong to another program.
    EXPECT_THAT(journal_ecrit(), Not(HasSubstr("le pid " + std::to_string(mort) + " appartient")));
}

TEST(VerrouInstance, UnProcessusDontLaLigneDeCommandeNommeLApplicationEstUneInstance)
{
    for (const char* nom : {"Zeltra-Memo", "/opt/ancien/PINOLA"}) {
        SCOPED_TRACE(nom);
        RepertoireTemporaire etat;
        // exec keeps bash's pid and -a sets the name shown. Bash's own line also holds that name,
        // but starts with "bash", so the wait below cannot stop too early. The two names show that
        // neither case nor a leading path matters.
        Enfant instance({"bash", "-c", std::string("exec -a '") + nom + "' sleep 30"});
        attendre_exec(instance.pid(), nom);
        ecrire(etat / "pinola.pid", std::to_string(instance.pid()) + "\n");
        EXPECT_EQ(VerrouInstance(etat.chemin()).instance_active(), instance.pid());
        EXPECT_TRUE(VerrouInstance::est_zeltra_memo(instance.pid()));
    }
    EXPECT_TRUE(VerrouInstance::est_zeltra_memo(::getpid()));
}

TEST(VerrouInstance, SeulUnEntierPositifEstUnPid)
{
    // Blanks around the number and a plus sign are accepted, while text after it or a second
    // number is not. The twenty nines exceed the 64-bit maximum, which has nineteen digits.
    const std::pair<std::string, std::optional<std::int64_t>> cas[] = {
        {"4242", 4242},
        {" 17\n", 17},
        {"+8", 8},
        {"", std::nullopt},
        {" \n\t", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"-4242", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"\xff\xfe", std::nullopt},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(VerrouInstance::lire_pid(texte), attendu) << '"' << texte << '"';

    // Whatever the file holds that is not a pid, no instance runs; -1 and 0
    // would otherwise reach every process of the session.
    RepertoireTemporaire etat;
    for (const auto& [texte, attendu] : cas) {
        // Valid pids are skipped because 17, say, may name a real process on this machine, whose
        // command line would then decide the result.
        if (attendu)
            continue;
        ecrire(etat / "pinola.pid", texte);
        EXPECT_EQ(VerrouInstance(etat.chemin()).instance_active(), std::nullopt) << '"' << texte << '"';
    }
    fs::remove(etat / "pinola.pid");
    EXPECT_EQ(VerrouInstance(etat.chemin()).instance_active(), std::nullopt);
}

TEST(VerrouInstance, LibererNeSupprimeQueLeFichierDeCeProcessus)
{
    RepertoireTemporaire etat;
    Enfant autre({"sleep", "30"});
    ecrire(etat / "pinola.pid", std::to_string(autre.pid()));
    {
        // This object never took the lock. The inner block makes its destructor run too before the
        // file is checked.
        VerrouInstance verrou(etat.chemin());
        verrou.liberer();
    }
    EXPECT_EQ(lire_fichier(etat / "pinola.pid"), std::to_string(autre.pid()));

    {
        VerrouInstance verrou(etat.chemin());
        verrou.prendre();
        EXPECT_EQ(VerrouInstance(etat.chemin()).instance_active(), ::getpid());
        verrou.liberer();
        EXPECT_FALSE(fs::exists(etat / "pinola.pid"));
        verrou.liberer();
        // Taken again after a double release, so that the destructor has a pid file to remove.
        verrou.prendre();
    }
    // Destruction released it.
    EXPECT_FALSE(fs::exists(etat / "pinola.pid"));
}

TEST(VerrouInstance, UnFichierPidImpossibleAEcrireEstJournaliseSansArreter)
{
    RepertoireTemporaire tmp;
    // A plain file in place of the state directory makes creating anything beneath it fail,
    // whatever rights the user running the tests has.
    ecrire(tmp / "fichier", "pas un dossier");
    VerrouInstance verrou(tmp / "fichier");
    EXPECT_NO_THROW(verrou.prendre());
    EXPECT_THAT(journal_ecrit(), HasSubstr("WARNING pinola: fichier pid impossible à écrire"));
}

} // namespace
