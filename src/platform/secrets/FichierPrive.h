#pragma once

#include <filesystem>
#include <string_view>

namespace zeltra
{

// Replaces `cible` with `contenu`, readable by its owner only from the first
// byte: the text goes to a temporary name beside it, created owner-only,
// which is then renamed over it. On failure the temporary file is removed,
// `cible` keeps its old content, and std::filesystem::filesystem_error is
// thrown.
void ecrire_fichier_prive(const std::filesystem::path& cible, std::string_view contenu);

} // namespace zeltra
