// Several threads and several processes writing one file at once lose nothing.
#include "core/store/Storage.h"
#include "support/Processus.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <thread>

using namespace zeltra;

namespace
{

void ecrire(const std::filesystem::path& chemin, const std::string& prefixe, int nombre)
{
    // Each writer opens its own Storage, so the writers meet at the file and not inside one shared
    // object.
    Storage store{chemin};
    for (int i = 0; i < nombre; ++i) {
        ChampsRappel c;
        c.body = prefixe + " " + std::to_string(i);
        c.id = prefixe + "-" + std::to_string(i);
        Rappel r{c};
        store.upsert(r);
    }
}

} // namespace

TEST(Concurrence, ThreadsAndProcessesWritingTogetherLoseNothing)
{
    if (!test::Copie::POSSIBLE)
        GTEST_SKIP() << "the other processes are copies of this one (fork), which Windows cannot make";
    test::RepertoireTemporaire dossier;
    const auto chemin = dossier / "pinola.sqlite3";
    // Opened before the writers start, so the file already exists with its tables when they reach
    // it.
    Storage store{chemin};

    // Children first, before any thread exists in this process.
    std::vector<test::Copie> enfants;
    // fork copies only the calling thread, and a lock held by another would stay locked in the
    // child.
    for (int p = 0; p < 2; ++p)
        enfants.emplace_back([&chemin, p] {
            // The child opens the path afresh, because an SQLite connection must not be carried
            // across fork.
            ecrire(chemin, "processus" + std::to_string(p), 100);
            return 0;
        });

    std::vector<std::thread> fils;
    for (int t = 0; t < 4; ++t)
        fils.emplace_back([&chemin, t] { ecrire(chemin, "fil" + std::to_string(t), 250); });
    for (auto& f : fils)
        f.join();
    for (auto& enfant : enfants)
        EXPECT_EQ(enfant.attendre(), 0);

    const auto tous = store.lister();
    // 4 threads of 250 and 2 processes of 100 make 1200 rows, with identifiers kept apart by
    // prefix.
    EXPECT_EQ(tous.size(), 4u * 250 + 2u * 100);
    for (const auto* id : {"fil0-0", "fil3-249", "processus0-0", "processus1-99"})
        EXPECT_TRUE(store.get(id).has_value()) << id;
}
