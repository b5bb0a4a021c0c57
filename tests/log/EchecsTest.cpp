// The process's log as the application uses it, in real child processes:
// the start-up lines, and failures escaping a thread.
#include "log/LignesJournal.h"
#include "support/RepertoireTemporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <string>

extern char** environ;

namespace
{

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using zeltra::test::lignes;
using zeltra::test::RepertoireTemporaire;

// Runs the probe and returns its wait status.
int sonde(const fs::path& dossier, const char* scenario)
{
    const std::string programme = ZM_SONDE_JOURNAL;
    const std::string chemin = dossier.string();
    char* const argv[] = {const_cast<char*>(programme.c_str()), const_cast<char*>(chemin.c_str()),
                          const_cast<char*>(scenario), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, programme.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    return statut;
}

std::string message(const std::string& ligne)
{
    const auto debut = ligne.find(": ");
    return debut == std::string::npos ? ligne : ligne.substr(debut + 2);
}

TEST(JournalProcessus, LesDeuxLignesDeDemarrageUneSeuleFoisMalgreDeuxPreparations)
{
    RepertoireTemporaire dossier;
    const int statut = sonde(dossier.chemin(), "demarrage");
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    const auto ecrites = lignes(dossier / "zeltra-memo.log");
    ASSERT_EQ(ecrites.size(), 2u);
    EXPECT_THAT(ecrites[0], HasSubstr(" INFO pinola: "));
    EXPECT_THAT(message(ecrites[0]), StartsWith("Zeltra Memo 0.5.1 démarre — C++ ("));
    EXPECT_THAT(message(ecrites[0]),
                ::testing::ContainsRegex(R"(, Linux [^ ]+ \([a-z0-9_]+\), gelé=oui, exécutable=/)"));
    EXPECT_THAT(message(ecrites[0]), EndsWith("exécutable=" ZM_SONDE_JOURNAL));
    EXPECT_EQ(message(ecrites[1]),
              "chemins : config=/c/config données=/d/données état=/e/état journaux=" + dossier.chemin().string());
}

TEST(JournalProcessus, UnFilQuiEchoueSousExecuterFilEstJournaliseEtLeProcessusContinue)
{
    RepertoireTemporaire dossier;
    const int statut = sonde(dossier.chemin(), "executer_fil");
    ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
    const auto ecrites = lignes(dossier / "zeltra-memo.log");
    ASSERT_EQ(ecrites.size(), 3u);
    EXPECT_THAT(ecrites[0], EndsWith(" CRITICAL pinola: exception non gérée dans le thread travail"));
    EXPECT_THAT(ecrites[1], HasSubstr("runtime_error: le disque a disparu"));
    EXPECT_THAT(ecrites[2], EndsWith(" INFO pinola: après"));
}

// Without any guard the process ends, but its trace is in the log first.
TEST(JournalProcessus, UneExceptionQuiSortDUnFilEstJournaliseeAvantLaFin)
{
    struct Cas {
        const char* scenario;
        const char* message;
        const char* trace;
    };
    const Cas cas[] = {
        {"fil", "exception non gérée dans le thread ignore", "std::logic_error: hors de tout garde"},
        {"principal", "exception non gérée", "std::runtime_error: au sommet"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.scenario);
        RepertoireTemporaire dossier;
        const int statut = sonde(dossier.chemin(), c.scenario);
        ASSERT_TRUE(WIFSIGNALED(statut));
        EXPECT_EQ(WTERMSIG(statut), SIGABRT);
        const auto ecrites = lignes(dossier / "zeltra-memo.log");
        ASSERT_EQ(ecrites.size(), 2u);
        EXPECT_THAT(ecrites[0], EndsWith(std::string(" CRITICAL pinola: ") + c.message));
        EXPECT_EQ(ecrites[1], c.trace);
    }
}

} // namespace
