/*
 * Finds the running program's folder through the /proc/self/exe link; a failed read gives nothing
 * instead of throwing.
 */
#include "platform/Programme.h"

#include <system_error>

namespace zeltra
{

std::optional<std::filesystem::path> dossier_programme()
{
    std::error_code erreur;
    const auto programme = std::filesystem::read_symlink("/proc/self/exe", erreur);
    if (erreur)
        return std::nullopt;
    return programme.parent_path();
}

} // namespace zeltra
