#include "core/store/OuvertureBase.h"

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <thread>

namespace zeltra
{

namespace
{

// SQLite's own busy wait sleeps longer and longer between tries, 100 ms
// apiece after the first quarter second. Many writers keep the write lock
// busy most of the time (each commit waits for the disk), so a writer that
// only looks every 100 ms keeps missing the short moments it is free and
// gives up while newer ones get through. Tries every few milliseconds, at
// random moments so that waiting processes do not try in step, within the
// same overall delay.
int attendre_le_verrou(void*, int essai)
{
    namespace chr = std::chrono;
    thread_local chr::steady_clock::time_point debut;
    thread_local std::minstd_rand alea{std::random_device{}()};
    const auto maintenant = chr::steady_clock::now();
    if (essai == 0)
        debut = maintenant;
    if (maintenant - debut >= chr::milliseconds{DELAI_OCCUPE_MS})
        return 0;
    std::uniform_int_distribution<int> pause_us(1000, 4000);
    std::this_thread::sleep_for(chr::microseconds{pause_us(alea)});
    return 1;
}

} // namespace

SQLite::Database ouvrir_base(const std::filesystem::path& chemin, bool creer)
{
    SQLite::Database base(chemin, SQLite::OPEN_READWRITE | (creer ? SQLite::OPEN_CREATE : 0) | SQLite::OPEN_NOMUTEX);
    sqlite3_busy_handler(base.getHandle(), attendre_le_verrou, nullptr);
    int persistant = 1;
    sqlite3_file_control(base.getHandle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persistant);
    // The journal mode is a property of the file; asking again is cheap.
    base.exec("PRAGMA journal_mode=WAL");
    base.exec("PRAGMA journal_size_limit=0");
    return base;
}

} // namespace zeltra
