#include "platform/ChargementServices.h"

#include "platform/Programme.h"
#include "platform/bibliotheques/ModuleCharge.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace zeltra
{

namespace
{

// The installer puts the module beside the program; the build tree puts it
// beside the command line.
constexpr const char* MODULE = "zeltra-memo-services.dll";

// The first place that holds the module, opened; absent when none does.
// Never freed: transports and stores made by the module run its code for
// the life of the process.
std::optional<ModuleCharge> charger()
{
    std::vector<std::filesystem::path> essais;
    if (const auto dossier = dossier_programme())
        essais.push_back(*dossier / MODULE);
    essais.emplace_back(std::filesystem::u8path(ZM_SERVICES_CONSTRUCTION));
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
        erreur = std::string{MODULE} + " introuvable";
        return nullptr;
    }
    if (!module->ouvert()) {
        erreur = module->erreur();
        return nullptr;
    }
    void* point = module->fonction<void*>(nom);
    if (point == nullptr)
        erreur = std::string{nom} + " absent de " + MODULE;
    return point;
}

} // namespace zeltra
