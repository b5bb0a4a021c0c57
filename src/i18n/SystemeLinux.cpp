#include "i18n/Systeme.h"

#include <system_error>

namespace zeltra::systeme_i18n
{

std::optional<std::filesystem::path> dossier_programme()
{
    std::error_code erreur;
    const auto programme = std::filesystem::read_symlink("/proc/self/exe", erreur);
    if (erreur)
        return std::nullopt;
    return programme.parent_path();
}

std::optional<std::string> langue_interface()
{
    return std::nullopt;
}

} // namespace zeltra::systeme_i18n
