// The process's log as the application uses it, in real child processes:
// the start-up lines, and failures escaping a thread.
#include "log/LignesJournal.h"
#include "support/Environnement.h"
#include "support/Processus.h"
#include "support/RepertoireTemporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>

namespace
{

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using zeltra::test::lignes;
using zeltra::test::RepertoireTemporaire;
using zeltra::test::SOUS_WINDOWS;

// Runs the probe and returns its exit status.
int sonde(const fs::path& dossier, const char* scenario)
{
    return zeltra::test::executer_programme({ZM_SONDE_JOURNAL, dossier.string(), scenario}).statut;
}

// What abort() ends a process with: SIGABRT, or the C runtime's status 3.
constexpr int STATUT_ABANDON = SOUS_WINDOWS ? 3 : 128 + SIGABRT;

std::string message(const std::string& ligne)
{
    const auto debut = ligne.find(": ");
    return debut == std::string::npos ? ligne : ligne.substr(debut + 2);
}

TEST(JournalProcessus, LesDeuxLignesDeDemarrageUneSeuleFoisMalgreDeuxPreparations)
{
    RepertoireTemporaire dossier;
    ASSERT_EQ(sonde(dossier.chemin(), "demarrage"), 0);
    const auto ecrites = lignes(dossier / "zeltra-memo.log");
    ASSERT_EQ(ecrites.size(), 2u);
    EXPECT_THAT(ecrites[0], HasSubstr(" INFO pinola: "));
    EXPECT_THAT(message(ecrites[0]), StartsWith("Zeltra Memo 0.5.1 démarre — C++ ("));
    // The standard regular expressions: GoogleTest's own on Windows know no brackets.
    EXPECT_TRUE(std::regex_search(message(ecrites[0]),
                                  std::regex(SOUS_WINDOWS ? R"(, Windows \([A-Z0-9]+\), gelé=oui, exécutable=)"
                                                          : R"(, Linux [^ ]+ \([a-z0-9_]+\), gelé=oui, exécutable=/)")))
        << ecrites[0];
    const auto executable = message(ecrites[0]).substr(message(ecrites[0]).rfind("exécutable=") + 12);
    if (SOUS_WINDOWS) // under wine the build's POSIX path is another name of it
        EXPECT_THAT(executable, EndsWith(fs::path(ZM_SONDE_JOURNAL).filename().string()));
    else
        EXPECT_TRUE(fs::equivalent(executable, ZM_SONDE_JOURNAL)) << executable;
    EXPECT_EQ(message(ecrites[1]),
              "chemins : config=/c/config données=/d/données état=/e/état journaux=" + dossier.chemin().string());
}

TEST(JournalProcessus, UnFilQuiEchoueSousExecuterFilEstJournaliseEtLeProcessusContinue)
{
    RepertoireTemporaire dossier;
    ASSERT_EQ(sonde(dossier.chemin(), "executer_fil"), 0);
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
        EXPECT_EQ(sonde(dossier.chemin(), c.scenario), STATUT_ABANDON);
        const auto ecrites = lignes(dossier / "zeltra-memo.log");
        ASSERT_EQ(ecrites.size(), 2u);
        EXPECT_THAT(ecrites[0], EndsWith(std::string(" CRITICAL pinola: ") + c.message));
        EXPECT_EQ(ecrites[1], c.trace);
    }
}

} // namespace
