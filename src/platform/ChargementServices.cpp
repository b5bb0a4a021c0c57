#include "platform/ChargementServices.h"

#include "platform/Programme.h"
#include "platform/bibliotheques/ModuleCharge.h"
#include "platform/services/PointsEntree.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace zeltra
{

namespace
{

// The first place that holds the module, opened; absent when none does.
// Never closed: transports and stores made by the module run its code for
// the life of the process.
std::optional<ModuleCharge> charger()
{
    std::vector<std::filesystem::path> essais;
    if (const auto dossier = dossier_programme()) {
        essais.push_back(*dossier / services::NOM_MODULE);
        // The installed library folder, where the system has one.
        if (const std::string_view installe = ZM_SERVICES_DEPUIS_PROGRAMME; !installe.empty())
            essais.push_back(*dossier / installe / services::NOM_MODULE);
    }
    // The build tree's path is UTF-8 whatever the system's narrow encoding.
    essais.emplace_back(u8"" ZM_SERVICES_CONSTRUCTION);
    for (const auto& chemin : essais) {
        std::error_code erreur;
        if (std::filesystem::exists(chemin, erreur))
            return ModuleCharge(chemin);
    }
    return std::nullopt;
}

} // namespace

void* point_entree_services(const char* nom, std::string& erreur)
{
    static const std::optional<ModuleCharge> module = charger();
    if (!module) {
        erreur = std::string{services::NOM_MODULE} + " introuvable";
        return nullptr;
    }
    if (!module->ouvert()) {
        erreur = module->erreur();
        return nullptr;
    }
    void* point = module->fonction<void*>(nom);
    if (point == nullptr)
        erreur = std::string{nom} + " absent de " + services::NOM_MODULE;
    return point;
}

} // namespace zeltra
