#include "core/store/OuvertureBase.h"

#include <sqlite3.h>

namespace zeltra
{

SQLite::Database ouvrir_base(const std::filesystem::path& chemin, bool creer)
{
    SQLite::Database base(chemin, SQLite::OPEN_READWRITE | (creer ? SQLite::OPEN_CREATE : 0) | SQLite::OPEN_NOMUTEX,
                          DELAI_OCCUPE_MS);
    int persistant = 1;
    sqlite3_file_control(base.getHandle(), "main", SQLITE_FCNTL_PERSIST_WAL, &persistant);
    // The journal mode is a property of the file; asking again is cheap.
    base.exec("PRAGMA journal_mode=WAL");
    base.exec("PRAGMA journal_size_limit=0");
    return base;
}

} // namespace zeltra
