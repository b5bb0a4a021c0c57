#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace zeltra
{

// The alert sound shipped with the program (share/sounds in the sources).
inline constexpr std::string_view NOM_SON_ALERTE = "zeltra-memo-alerte.wav";

// Where the shipped alert sound is: where an installation puts it relative to
// the program (<prefix>/share/zeltra-memo/sounds from <prefix>/bin), then
// share/sounds beside the program (a bundle), then the source tree's
// share/sounds (a program run from its build tree). Nothing when none holds it.
std::optional<std::filesystem::path> chemin_son_alerte();

} // namespace zeltra
