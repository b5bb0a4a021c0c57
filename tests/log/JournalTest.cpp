/*
 * Exercises a Journal inside the test process: the layout of a line, the trace of a nested
 * exception, the fall-back to standard error, and how loggers are handed out. Each test builds its
 * own Journal, because only the first preparer call on an instance takes effect. Lines travel from
 * a named logger to zeltra-memo.log in the prepared folder, and the tests read them back with
 * lignes while the Journal is still alive. That works only if a line has reached the file by the
 * time the logging call returns.
 */
#include "log/Journal.h"
#include "log/LignesJournal.h"
#include "support/RepertoireTemporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using zeltra::Journal;
using zeltra::test::lignes;
using zeltra::test::RepertoireTemporaire;

// Date, time with milliseconds after a comma, level, logger and message.
const std::regex LIGNE(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3} ([A-Z]+) ([a-z_.]+): (.*)$)");

// One level and logger to log with. nom serves twice: as the level name expected in the line and
// as the argument put into the message, so a line matched to the wrong case shows up in two
// fields.
struct CasNiveau {
    spdlog::level::level_enum niveau;
    std::string_view logger;
    const char* nom;
};

TEST(Journal, ChaqueLigneALaDisposition_DateHeureNiveauLoggerMessage)
{
    const CasNiveau cas[] = {
        {spdlog::level::info, zeltra::JOURNAL_APPLICATION, "INFO"},
        {spdlog::level::warn, zeltra::JOURNAL_FICHIERS, "WARNING"},
        {spdlog::level::err, zeltra::JOURNAL_TRAY, "ERROR"},
        {spdlog::level::critical, zeltra::JOURNAL_DICTEE, "CRITICAL"},
        {spdlog::level::info, zeltra::JOURNAL_FOCUS, "INFO"},
        {spdlog::level::warn, zeltra::JOURNAL_IA_LOCALE, "WARNING"},
    };
    RepertoireTemporaire dossier;
    Journal journal;
    journal.preparer(dossier.chemin());
    ASSERT_EQ(journal.fichier(), dossier / "zeltra-memo.log");
    for (const auto& c : cas)
        journal.logger(c.logger)->log(c.niveau, "message « accentué » {}", c.nom);
    // Below INFO nothing is written.
    journal.logger(zeltra::JOURNAL_APPLICATION)->debug("détail");
    journal.logger(zeltra::JOURNAL_APPLICATION)->trace("détail");

    const auto ecrites = lignes(dossier / "zeltra-memo.log");
    // Six cases give six lines, so this count also proves that the debug and trace calls wrote
    // nothing. It must stop the test on failure, as the loop below indexes ecrites by the
    // positions of cas.
    ASSERT_EQ(ecrites.size(), std::size(cas));
    for (std::size_t i = 0; i < std::size(cas); ++i) {
        std::smatch parties;
        ASSERT_TRUE(std::regex_match(ecrites[i], parties, LIGNE)) << ecrites[i];
        EXPECT_EQ(parties[1].str(), cas[i].nom);
        EXPECT_EQ(parties[2].str(), cas[i].logger);
        EXPECT_EQ(parties[3].str(), std::string("message « accentué » ") + cas[i].nom);
    }
}

TEST(Journal, UneTraceSuitLeMessageSurLesLignesSuivantes)
{
    RepertoireTemporaire dossier;
    Journal journal;
    journal.preparer(dossier.chemin());
    try {
        // The inner exception is caught and wrapped, so the outer handler holds a runtime_error
        // that carries the out_of_range as its cause.
        try {
            throw std::out_of_range("indice 7");
        } catch (...) {
            std::throw_with_nested(std::runtime_error("lecture du tick"));
        }
    } catch (...) {
        // No exception is passed in, so the call has to stay inside the catch block, where the
        // exception being handled can still be reached.
        zeltra::journaliser_echec(*journal.logger("pinola"), spdlog::level::err, "tick");
    }
    const auto ecrites = lignes(dossier / "zeltra-memo.log");
    // One line for the message, one for the outer exception, one for its cause, in that order.
    ASSERT_EQ(ecrites.size(), 3u);
    EXPECT_THAT(ecrites[0], ::testing::EndsWith(" ERROR pinola: tick"));
    EXPECT_THAT(ecrites[1], HasSubstr("lecture du tick"));
    EXPECT_THAT(ecrites[1], HasSubstr("runtime_error"));
    EXPECT_THAT(ecrites[2], HasSubstr("causée par : std::out_of_range: indice 7"));
}

// The folder cannot hold the file: the set-up neither throws nor stops the
// loggers, and the lines go to standard error instead.
TEST(Journal, UnDossierInutilisableNArreteRien)
{
    RepertoireTemporaire tmp;
    std::ofstream(tmp / "fichier") << "pas un dossier";
    fs::create_directories(tmp / "occupe" / "zeltra-memo.log");
    // Two ways to fail: a parent that is a regular file, so no folder can be created under it, and
    // a folder where the log's own name is already taken by a directory.
    const fs::path dossiers[] = {tmp / "fichier" / "logs", tmp / "occupe"};
    for (const auto& dossier : dossiers) {
        SCOPED_TRACE(dossier);
        Journal journal;
        ::testing::internal::CaptureStderr();
        // The capture has to begin before this call, since the warning about the folder is written
        // during the set-up itself.
        journal.preparer(dossier);
        journal.logger("pinola")->info("toujours là");
        const std::string erreur = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(journal.fichier(), std::nullopt);
        EXPECT_THAT(erreur, HasSubstr("WARNING pinola: journal impossible dans " + dossier.string()));
        EXPECT_THAT(erreur, HasSubstr("INFO pinola: toujours là"));
    }
}

TEST(Journal, SeulLePremierPreparerCompte)
{
    RepertoireTemporaire premier;
    RepertoireTemporaire second;
    Journal journal;
    journal.preparer(premier.chemin());
    journal.preparer(second.chemin());
    // Coming back to the first folder must not attach the file a second time: the single message
    // below would then appear twice.
    journal.preparer(premier.chemin());
    journal.logger("pinola")->info("une fois");
    EXPECT_EQ(lignes(premier / "zeltra-memo.log").size(), 1u);
    EXPECT_FALSE(fs::exists(second / "zeltra-memo.log"));
}

TEST(Journal, UnLoggerNommeEstLeMemeAChaqueDemande)
{
    Journal journal;
    EXPECT_EQ(journal.logger("pinola.tray"), journal.logger("pinola.tray"));
    EXPECT_NE(journal.logger("pinola.tray"), journal.logger("pinola"));
    EXPECT_EQ(journal.logger("pinola.tray")->name(), "pinola.tray");
}

TEST(Journal, AvantLaPreparationRienNEstEcritNullePart)
{
    RepertoireTemporaire dossier;
    Journal journal;
    ::testing::internal::CaptureStderr();
    journal.logger("pinola")->error("perdu");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    journal.preparer(dossier.chemin());
    // The early message is dropped, not held back until a file exists. lignes also returns nothing
    // for an absent file, so this does not tell whether the set-up created one.
    EXPECT_EQ(lignes(dossier / "zeltra-memo.log").size(), 0u);
}

} // namespace
