#pragma once

#include "core/record/Temps.h"

#include <string>

namespace SQLite
{
class Statement;
} // namespace SQLite

namespace zeltra
{

// The row ids of waiting reminders whose due text may be due at a moment,
// read through index ranges only: the tick's question once many rows wait.
// Kept apart from the store so that its query plan can be read.
class PlagesDuTick
{
public:
    static const std::string& requete();
    // Binds the moment and the bounds derived from it.
    static void lier(SQLite::Statement& instruction, Instant maintenant);
};

} // namespace zeltra
