#include "log/Journal.h"
#include "log/LignesJournal.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using zeltra::Journal;
using zeltra::test::lignes;
using zeltra::test::RepertoireTemporaire;

// Upper bound in bytes for each file, backups included.
constexpr std::uintmax_t TAILLE_MAX = 512000;

// Where the writing threads wait for each other. Not std::barrier: its
// atomic wait in the MinGW standard library lost a wakeup under wine, and
// the test hung with every thread asleep.
class PointDeRencontre
{
public:
    explicit PointDeRencontre(int participants) : participants_(participants) {}

    void attendre()
    {
        std::unique_lock verrou(mutex_);
        const auto tour = tour_;
        if (++arrives_ == participants_) {
            arrives_ = 0;
            ++tour_;
            verrou.unlock();
            tous_la_.notify_all();
            return;
        }
        tous_la_.wait(verrou, [&] { return tour_ != tour; });
    }

private:
    const int participants_;
    std::mutex mutex_;
    std::condition_variable tous_la_;
    int arrives_ = 0;
    unsigned tour_ = 0;
};

// Writes a single line of exactly `octets` bytes, its line end included. `octets` must be at least
// 1, as the subtraction is unsigned. Binary mode keeps the line end to one byte on Windows too.
void remplir(const fs::path& fichier, std::size_t octets, char c)
{
    std::ofstream(fichier, std::ios::binary) << std::string(octets - 1, c) << '\n';
}

TEST(Rotation, UneLigneQuiDepasseraitLaTailleOuvreUnNouveauFichier)
{
    RepertoireTemporaire dossier;
    const auto fichier = dossier / "zeltra-memo.log";
    remplir(fichier, 511000, 'a');
    Journal journal;
    journal.preparer(dossier.chemin());
    // 511000 bytes plus this line stay within the limit: no rotation yet.
    journal.logger("pinola")->info("courte");
    EXPECT_FALSE(fs::exists(dossier / "zeltra-memo.log.1"));

    // About 1000 bytes were left before the short line, so these 2000 cannot fit. The rotation
    // comes before the write, and the long line goes whole into the new file.
    journal.logger("pinola")->info(std::string(2000, 'x'));
    // The backup holds the 511000 bytes of filling plus the short line. lignes strips line ends,
    // so the length of that line's end is added back.
    EXPECT_EQ(fs::file_size(dossier / "zeltra-memo.log.1"),
              511000u + lignes(dossier / "zeltra-memo.log.1").back().size() + zeltra::test::FIN_DE_LIGNE);
    EXPECT_EQ(lignes(dossier / "zeltra-memo.log.1").front(), std::string(510999, 'a'));
    const auto nouvelles = lignes(fichier);
    ASSERT_EQ(nouvelles.size(), 1u);
    EXPECT_TRUE(nouvelles[0].ends_with(std::string(2000, 'x')));
}

TEST(Rotation, DeuxSauvegardesAuPlusLaPlusAncienneEstAbandonnee)
{
    RepertoireTemporaire dossier;
    const auto fichier = dossier / "zeltra-memo.log";
    remplir(fichier, 500000, 'c');
    remplir(dossier / "zeltra-memo.log.1", 500000, 'b');
    remplir(dossier / "zeltra-memo.log.2", 500000, 'a');
    Journal journal;
    journal.preparer(dossier.chemin());
    // 500000 + 20000 exceeds 512000, so this one line causes one rotation: the c file becomes .1,
    // the b file becomes .2, and the a file is dropped.
    journal.logger("pinola")->info(std::string(20000, 'd'));
    EXPECT_EQ(lignes(dossier / "zeltra-memo.log.2").front(), std::string(499999, 'b'));
    EXPECT_EQ(lignes(dossier / "zeltra-memo.log.1").front(), std::string(499999, 'c'));
    EXPECT_FALSE(fs::exists(dossier / "zeltra-memo.log.3"));

    // However much is written, at most three files of at most the size remain.
    for (int i = 0; i < 200; ++i)
        journal.logger("pinola")->info("{} {}", i, std::string(10000, 'e'));
    // The loop wrote over 2000000 bytes, more than the 1536000 that three full files can hold, so
    // old content must have been discarded.
    std::uintmax_t total = 0;
    for (const auto& entree : fs::directory_iterator(dossier.chemin())) {
        EXPECT_LE(entree.file_size(), TAILLE_MAX) << entree.path();
        total += entree.file_size();
    }
    EXPECT_LE(total, 3 * TAILLE_MAX);
    EXPECT_FALSE(fs::exists(dossier / "zeltra-memo.log.3"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator{}), 3);
    EXPECT_TRUE(lignes(fichier).back().ends_with("199 " + std::string(10000, 'e')));
}

// Several threads log at once, across rotations: every line that remains is
// whole, and each thread's lines keep their order. The threads meet every
// ROUND lines: on a small machine one could otherwise write all its lines
// before the others start, and rotation would rightly drop every one of them.
TEST(Rotation, PlusieursFilsEcriventDesLignesEntieres)
{
    constexpr int FILS = 6;
    constexpr int LIGNES = 3000;
    constexpr int ROUND = 50;
    static_assert(LIGNES % ROUND == 0);
    RepertoireTemporaire dossier;
    Journal journal;
    journal.preparer(dossier.chemin());
    PointDeRencontre rendez_vous(FILS);
    std::vector<std::thread> fils;
    for (int f = 0; f < FILS; ++f) {
        fils.emplace_back([&journal, &rendez_vous, f] {
            const auto logger = journal.logger(f % 2 == 0 ? "pinola" : "pinola.dictee");
            for (int n = 0; n < LIGNES; ++n) {
                if (n % ROUND == 0)
                    rendez_vous.attendre();
                logger->warn("fil={} n={} {} fin", f, n, std::string(static_cast<std::size_t>(n % 97), '.'));
            }
        });
    }
    for (auto& fil : fils)
        fil.join();

    const std::regex ligne(
        R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3} WARNING pinola(\.dictee)?: fil=(\d) n=(\d+) (\.*) fin$)");
    std::map<int, int> dernier;
    int vues = 0;
    for (const char* nom : {"zeltra-memo.log.2", "zeltra-memo.log.1", "zeltra-memo.log"}) {
        for (const auto& texte : lignes(dossier / nom)) {
            std::smatch parties;
            ASSERT_TRUE(std::regex_match(texte, parties, ligne)) << texte;
            const int f = std::stoi(parties[2]);
            const int n = std::stoi(parties[3]);
            EXPECT_EQ(parties[4].length(), static_cast<std::size_t>(n % 97));
            EXPECT_EQ(parties[1].matched, f % 2 == 1);
            if (const auto avant = dernier.find(f); avant != dernier.end()) {
                EXPECT_GT(n, avant->second);
            }
            dernier[f] = n;
            ++vues;
        }
    }
    EXPECT_TRUE(fs::exists(dossier / "zeltra-memo.log.2")) << "the test must cross rotations";
    // The newest lines of every thread are all kept.
    for (int f = 0; f < FILS; ++f)
        EXPECT_EQ(dernier[f], LIGNES - 1);
    EXPECT_GT(vues, 0);
}

} // namespace
