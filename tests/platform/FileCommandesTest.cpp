/*
 * Checks that words put into the queue, through ajouter or through the function that puits hands
 * out, come out of prendre first in, first out. prendre does not wait: on an empty queue it gives
 * std::nullopt. One test runs on a single thread; the other has four producers and one consumer
 * running together.
 */
#include "platform/FileCommandes.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

namespace
{

using zeltra::FileCommandes;

TEST(FileCommandes, PremierEntrePremierSortiSansAttendre)
{
    FileCommandes file;
    EXPECT_TRUE(file.vide());
    EXPECT_EQ(file.prendre(), std::nullopt);
    auto puits = file.puits();
    puits("masquer");
    file.ajouter("afficher");
    EXPECT_FALSE(file.vide());
    EXPECT_EQ(file.prendre(), "masquer");
    EXPECT_EQ(file.prendre(), "afficher");
    EXPECT_EQ(file.prendre(), std::nullopt);
}

// Several threads add while one drains: every word comes out once, each
// thread's words in their order.
TEST(FileCommandes, PlusieursFilsAjoutentPendantQueLaPompeVide)
{
    constexpr int FILS = 4;
    constexpr int MOTS = 5000;
    FileCommandes file;
    std::vector<std::thread> fils;
    for (int f = 0; f < FILS; ++f) {
        fils.emplace_back([f, puits = file.puits()] {
            for (int n = 0; n < MOTS; ++n)
                puits(std::to_string(f) + ":" + std::to_string(n));
        });
    }
    // Next number expected from each producer; operator[] starts a missing entry at 0. Words of
    // different producers may interleave freely.
    std::map<int, int> suivant;
    int recus = 0;
    while (recus < FILS * MOTS) {
        const auto mot = file.prendre();
        if (!mot) {
            std::this_thread::yield();
            continue;
        }
        const auto deux_points = mot->find(':');
        const int f = std::stoi(mot->substr(0, deux_points));
        const int n = std::stoi(mot->substr(deux_points + 1));
        ASSERT_EQ(n, suivant[f]) << *mot;
        ++suivant[f];
        ++recus;
    }
    for (auto& fil : fils)
        fil.join();
    EXPECT_TRUE(file.vide());
}

} // namespace
