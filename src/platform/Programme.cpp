#include "platform/Programme.h"

#include "log/SystemeJournal.h"

namespace zeltra
{

std::optional<std::filesystem::path> dossier_programme()
{
    // The log already tells the executable's path on every system.
    if (const auto programme = systeme_journal::programme())
        return programme->parent_path();
    return std::nullopt;
}

} // namespace zeltra
