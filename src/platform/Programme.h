#pragma once

#include <filesystem>
#include <optional>

namespace zeltra
{

// The folder holding the running program, or nothing when it cannot be told.
std::optional<std::filesystem::path> dossier_programme();

} // namespace zeltra
