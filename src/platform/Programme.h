#pragma once

#include <filesystem>
#include <optional>

namespace zeltra
{

// The folder holding the running program, or nothing when it cannot be told.
std::optional<std::filesystem::path> dossier_programme();

// Where a file shipped with the program is: in `depuis_programme` relative to
// the program's folder (an installation), then in `a_cote` beside it (a
// bundle), then in `source` (a program run from its build tree). Nothing when
// none holds it.
std::optional<std::filesystem::path> fichier_livre(const std::filesystem::path& nom,
                                                   const std::filesystem::path& depuis_programme,
                                                   const std::filesystem::path& a_cote,
                                                   const std::filesystem::path& source);

} // namespace zeltra
