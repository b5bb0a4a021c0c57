#pragma once

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace zeltra
{

// What tells one file from another under the same name: a file replaced by
// a rename has another identity, one rewritten in place keeps its own.
struct IdentiteFichier {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;

    bool operator==(const IdentiteFichier&) const = default;
};

// The identity of the file at `chemin`, or nothing when it cannot be read.
std::optional<IdentiteFichier> identite_fichier(const std::filesystem::path& chemin);

} // namespace zeltra
