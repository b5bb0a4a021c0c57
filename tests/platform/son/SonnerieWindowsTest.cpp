// The alert sound on Windows, as far as wine shows it: the missing file is
// told once to the log, and ringing never throws nor waits.
#include "platform/son/SonnerieWindows.h"
#include "log/Journal.h"
#include "log/LignesJournal.h"
#include "platform/son/CreerSonnerie.h"
#include "support/RepertoireTemporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

// The only test of this executable that logs: "once per process" is this
// process's.
TEST(SonnerieWindows, SansLeFichierUneLigneAuJournalPourDeuxSonneries)
{
    zeltra::test::RepertoireTemporaire travail;
    zeltra::preparer_journal(travail.chemin());
    {
        zeltra::SonnerieWindows sonnerie(travail / "absent.wav");
        sonnerie.sonner();
        sonnerie.sonner();
    }
    zeltra::journal_processus().vider();
    std::vector<std::string> indisponible;
    for (const auto& ligne : zeltra::test::lignes(travail / "zeltra-memo.log"))
        if (ligne.find("son d'alerte indisponible : ") != std::string::npos)
            indisponible.push_back(ligne);
    ASSERT_EQ(indisponible.size(), 1u) << testing::PrintToString(indisponible);
    EXPECT_THAT(indisponible[0], testing::HasSubstr("INFO pinola: son d'alerte indisponible : "));
    EXPECT_THAT(indisponible[0], testing::EndsWith("absent.wav introuvable"));
}

TEST(SonnerieWindows, LaFabriqueDonneLeLecteurDuSystemeQuiSonneSansAttendre)
{
    auto sonnerie = zeltra::creer_sonnerie();
    EXPECT_NE(dynamic_cast<zeltra::SonnerieWindows*>(sonnerie.get()), nullptr);
    // The shipped sound, twice (the second replaces the first), then
    // stopped by the destructor; wine may have no sound device to play it on.
    sonnerie->sonner();
    sonnerie->sonner();
    sonnerie.reset();
}

} // namespace
