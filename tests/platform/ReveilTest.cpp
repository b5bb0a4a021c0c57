// The system's wake-up on a real timer and real files: a moment of the wall
// clock, one already past, and writes by another hand to watched files,
// present or made later, written in place or renamed over.
#include "platform/Reveil.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

using namespace zeltra;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{

class Reveils
{
public:
    Reveil::Signal signal()
    {
        return [this](CauseReveil cause) {
            const std::lock_guard verrou(mutex_);
            causes_.push_back(cause);
            condition_.notify_all();
        };
    }

    // Waits, at most 10 s, for a wake-up of that cause, and takes them all.
    bool attendre(CauseReveil cause)
    {
        std::unique_lock verrou(mutex_);
        const bool vu = condition_.wait_for(verrou, 10s, [&] {
            for (const auto c : causes_)
                if (c == cause)
                    return true;
            return false;
        });
        causes_.clear();
        return vu;
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
    std::vector<CauseReveil> causes_;
};

} // namespace

TEST(Reveil, WakesAtTheMomentArmedAndAtOnceForAMomentPast)
{
    test::RepertoireTemporaire dossier;
    Reveils reveils;
    Reveil reveil({dossier / "commandes"}, reveils.signal());
    reveil.armer(maintenant_utc() + std::chrono::milliseconds{150});
    EXPECT_TRUE(reveils.attendre(CauseReveil::Heure));
    reveil.armer(maintenant_utc() - std::chrono::hours{1});
    EXPECT_TRUE(reveils.attendre(CauseReveil::Heure));
}

TEST(Reveil, WakesForWritesToTheWatchedFilesMadeLaterOrRenamedOver)
{
    test::RepertoireTemporaire dossier;
    fs::create_directories(dossier / "donnees");
    Reveils reveils;
    Reveil reveil({dossier / "commandes", dossier / "donnees" / "pinola.sqlite3-wal"}, reveils.signal());

    std::ofstream(dossier / "commandes", std::ios::app) << "afficher\n";
    EXPECT_TRUE(reveils.attendre(CauseReveil::Fichier)) << "a file made after the watch began";
    std::ofstream(dossier / "commandes", std::ios::app) << "masquer\n";
    EXPECT_TRUE(reveils.attendre(CauseReveil::Fichier)) << "a write in place";
    std::ofstream(dossier / "donnees" / "copie") << "x";
    fs::rename(dossier / "donnees" / "copie", dossier / "donnees" / "pinola.sqlite3-wal");
    EXPECT_TRUE(reveils.attendre(CauseReveil::Fichier)) << "a file renamed over, in a second folder";
}
