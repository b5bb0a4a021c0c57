/*
 * Builds icon file names and looks an icon up on disk, trying candidate folders in order until one
 * holds it as a regular file; nothing is cached.
 */
#include "platform/Icones.h"

#include "platform/Programme.h"

#include <system_error>
#include <vector>

namespace zeltra
{

std::string nom_icone(int taille)
{
    return "zeltra-memo-" + std::to_string(taille) + ".png";
}

std::optional<std::filesystem::path> chemin_icone(std::string_view fichier)
{
    std::vector<std::filesystem::path> dossiers;
    if (const auto programme = dossier_programme()) {
        dossiers.push_back(*programme / ZM_ICONES_DEPUIS_PROGRAMME);
        dossiers.push_back(*programme / "share" / "icons");
    }
    dossiers.emplace_back(ZM_ICONES_SOURCE);
    for (const auto& dossier : dossiers) {
        const auto chemin = dossier / fichier;
        std::error_code erreur;
        // With an error_code, a folder that is missing or unreadable counts as a miss and the
        // search goes on.
        if (std::filesystem::is_regular_file(chemin, erreur))
            return chemin.lexically_normal();
    }
    return std::nullopt;
}

} // namespace zeltra
