/*
 * Loads the services module with dlopen and resolves entry points in it by name. `charger` settles
 * on the first candidate path that exists, and its result, success or failure, is kept in a static
 * that serves later calls, so a failed load is not retried.
 */
#include "platform/ChargementServices.h"

#include "platform/Programme.h"
#include "platform/services/PointsEntree.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace zeltra
{

namespace
{

struct Module {
    void* poignee = nullptr;
    std::string erreur;
};

// Never closed: transports and stores made by the module run its code for
// the life of the process.
Module charger()
{
    std::vector<std::filesystem::path> essais;
    if (const auto dossier = dossier_programme()) {
        essais.push_back(*dossier / services::NOM_MODULE);
        essais.push_back(*dossier / ZM_SERVICES_DEPUIS_PROGRAMME / services::NOM_MODULE);
    }
    essais.emplace_back(ZM_SERVICES_CONSTRUCTION);
    Module module;
    for (const auto& chemin : essais) {
        std::error_code erreur;
        if (!std::filesystem::exists(chemin, erreur))
            continue;
        // The search ends at the first file that exists: one that fails to load is reported, not
        // passed over for the next candidate. RTLD_NOW resolves the module's undefined functions
        // here, so a missing one shows at load instead of in a later call.
        module.poignee = ::dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module.poignee != nullptr)
            return module;
        const char* raison = ::dlerror();
        module.erreur = raison != nullptr ? raison : chemin.string();
        return module;
    }
    module.erreur = std::string{services::NOM_MODULE} + " introuvable";
    return module;
}

} // namespace

void* point_entree_services(const char* nom, std::string& erreur)
{
    static const Module module = charger();
    if (module.poignee == nullptr) {
        erreur = module.erreur;
        return nullptr;
    }
    void* point = ::dlsym(module.poignee, nom);
    if (point == nullptr)
        erreur = std::string{nom} + " absent de " + services::NOM_MODULE;
    return point;
}

} // namespace zeltra
