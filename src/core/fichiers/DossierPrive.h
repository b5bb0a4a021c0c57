#pragma once

#include <filesystem>

namespace zeltra
{

// Creates whatever is missing of `dossier`, each new folder readable by its
// owner only (0700): reminders and their backups are private. Folders that
// already exist keep their mode. Throws std::filesystem::filesystem_error.
void creer_dossier_prive(const std::filesystem::path& dossier);

} // namespace zeltra
