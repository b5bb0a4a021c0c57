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

// A temporary name beside `cible` that no other writer of the same target
// uses and that does not end like the target ("x.json.1f3a09c2b7d4.tmp"),
// so a leftover is never taken for the real file.
std::filesystem::path temporaire_pour(const std::filesystem::path& cible);

} // namespace zeltra
