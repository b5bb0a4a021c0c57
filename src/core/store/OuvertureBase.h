#pragma once

#include <SQLiteCpp/Database.h>

#include <filesystem>

namespace zeltra
{

// Waited for a writer of another thread or process before giving up.
inline constexpr int DELAI_OCCUPE_MS = 5000;

// A connection to a store file, set up as every connection of the program
// is: write-ahead journal, kept (emptied) between connections rather than
// deleted and created again, and the busy timeout. Without `creer` a missing
// file is an error instead of a new empty store.
SQLite::Database ouvrir_base(const std::filesystem::path& chemin, bool creer);

} // namespace zeltra
