#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The two facts the localisation needs from the operating system, one source
// file per system (chosen by the build).
namespace zeltra::systeme_i18n
{

// The folder holding the running program, or nothing when it cannot be told.
std::optional<std::filesystem::path> dossier_programme();

// The user's interface language as a candidate code ("fr", "en", "es", or empty
// for any other language) on systems that have such a setting; nothing elsewhere.
std::optional<std::string> langue_interface();

} // namespace zeltra::systeme_i18n
