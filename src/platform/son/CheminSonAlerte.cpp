#include "platform/son/CheminSonAlerte.h"

#include "platform/Programme.h"

#include <system_error>
#include <vector>

namespace zeltra
{

std::optional<std::filesystem::path> chemin_son_alerte()
{
    std::vector<std::filesystem::path> dossiers;
    if (const auto programme = dossier_programme()) {
        dossiers.push_back(*programme / ZM_SONS_DEPUIS_PROGRAMME);
        dossiers.push_back(*programme / "share" / "sounds");
    }
    dossiers.emplace_back(ZM_SONS_SOURCE);
    for (const auto& dossier : dossiers) {
        const auto chemin = dossier / NOM_SON_ALERTE;
        std::error_code erreur;
        if (std::filesystem::is_regular_file(chemin, erreur))
            return chemin.lexically_normal();
    }
    return std::nullopt;
}

} // namespace zeltra
