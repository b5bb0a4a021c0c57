/*
 * Checks a watcher that is polled to learn whether the store's file may have changed since the
 * last call. A change is reported once and then forgotten, so most tests first call a_change to
 * settle it and then expect false before acting. Changes come from this store, from another
 * process, or from the file itself being swapped, removed or spoiled.
 */
#include "core/store/VeilleStockage.h"
#include "core/store/Storage.h"
#include "support/Environnement.h"
#include "support/Processus.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zeltra;
namespace fs = std::filesystem;

namespace
{

Rappel memo(const std::string& body)
{
    ChampsRappel c;
    c.body = body;
    c.kind = "memo";
    return Rappel{std::move(c)};
}

// The order of the members matters: store needs chemin, and veille is built on store and must be
// destroyed before it.
class VeilleStockageTest : public ::testing::Test
{
protected:
    test::RepertoireTemporaire dossier;
    fs::path chemin = dossier / "pinola.sqlite3";
    Storage store{chemin};
    VeilleStockage veille{store};
};

} // namespace

TEST_F(VeilleStockageTest, CommitsOfOtherConnectionsAndProcessesAreSeenReadsAreNot)
{
    // The first call has nothing to compare with, so it reports a change and sets the starting
    // point.
    EXPECT_TRUE(veille.a_change());
    EXPECT_FALSE(veille.a_change());
    store.lister();
    store.pending_actions();
    EXPECT_FALSE(veille.a_change());

    auto r = memo("acheter du pain");
    store.upsert(r);
    EXPECT_TRUE(veille.a_change());
    EXPECT_FALSE(veille.a_change());

    // Another process's commit; Windows has no copy of this one to make it
    // (fork), and the other connection above takes the same path there.
    if (test::Copie::POSSIBLE) {
        test::Copie enfant([this] {
            Storage autre{chemin};
            auto n = memo("écrit ailleurs");
            autre.upsert(n);
            return 0;
        });
        // Waiting for the child guarantees that its commit is done before the watcher is asked.
        ASSERT_EQ(enfant.attendre(), 0);
        EXPECT_TRUE(veille.a_change());
        EXPECT_FALSE(veille.a_change());
    }

    store.supprimer(r.id);
    EXPECT_TRUE(veille.a_change());
}

TEST_F(VeilleStockageTest, AReplacedMissingOrUnreadableFileCountsAsChanged)
{
    if (zeltra::test::SOUS_WINDOWS)
        GTEST_SKIP() << "Windows refuses to replace or remove a file held open, as the store holds its own";
    veille.a_change();
    ASSERT_FALSE(veille.a_change());

    // A restored copy renamed over the store: another file, though no commit.
    const auto copie = dossier / "copie.sqlite3";
    store.sauvegarder(copie);
    // The store still holds the old file open under the same path, so looking for commits on its
    // connection alone would miss the swap.
    fs::rename(copie, chemin);
    EXPECT_TRUE(veille.a_change());
    EXPECT_FALSE(veille.a_change());

    fs::remove(chemin);
    EXPECT_TRUE(veille.a_change());
    // While the file is missing there is no state to settle on, so every call reports a change.
    EXPECT_TRUE(veille.a_change());

    std::ofstream(chemin) << "ceci n'est plus une base, mais un texte assez long pour en avoir la taille";
    // The side files belong to the earlier database and are removed so that the text stands alone.
    for (const char* suffixe : {"-wal", "-shm"})
        fs::remove(fs::path{chemin} += suffixe);
    EXPECT_TRUE(veille.a_change());
    EXPECT_TRUE(veille.a_change());
}

TEST_F(VeilleStockageTest, AnUnchangedStoreIsStillReportedOnceInAWhile)
{
    veille.a_change();
    // Starting at 1 leaves RELECTURE_FORCEE - 1 quiet calls. With a value of 5, calls 1 to 4 would
    // give false and the fifth true, after which the count starts again.
    for (int i = 1; i < VeilleStockage::RELECTURE_FORCEE; ++i)
        ASSERT_FALSE(veille.a_change()) << i;
    EXPECT_TRUE(veille.a_change());
    EXPECT_FALSE(veille.a_change());
}

// There is no file to compare, so the watcher errs towards reading again each time.
TEST(VeilleStockageMemoire, AnInMemoryStoreIsAlwaysChanged)
{
    Storage store{":memory:"};
    VeilleStockage veille{store};
    EXPECT_TRUE(veille.a_change());
    EXPECT_TRUE(veille.a_change());
}
