#pragma once

#include <filesystem>
#include <string_view>

namespace zeltra
{

// Writes `contenu` to `temporaire`, then renames it over `cible` in one step,
// so that a reader sees the old file or the new one, never half of one. On
// failure the temporary file is removed, `cible` is left as it was, and
// std::filesystem::filesystem_error is thrown. `temporaire` must be on the
// same volume as `cible`.
void ecrire_atomiquement(const std::filesystem::path& cible, const std::filesystem::path& temporaire,
                         std::string_view contenu);

} // namespace zeltra
