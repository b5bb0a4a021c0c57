/*
 * Asks the services module for a keyring store and, when none comes back, falls back to files
 * under the configuration directory. One refusal text is handed to both the loading and the
 * factory, and ends up in the warning.
 */
#include "platform/secrets/ChoixSecretStore.h"

#include "log/Journal.h"
#include "platform/ChargementServices.h"
#include "platform/secrets/FileSecretStore.h"
#include "platform/services/PointsEntree.h"

namespace zeltra
{

std::unique_ptr<SecretStore> choisir_secret_store(const std::filesystem::path& config_dir)
{
    // The keyring is reached through the services module, loaded only now.
    std::string refus;
    std::unique_ptr<SecretStore> coffre;
    if (const auto fabrique =
            reinterpret_cast<services::FabriqueCoffre>(point_entree_services(services::COFFRE, refus)))
        fabrique(&coffre, &refus);
    // The pointer alone decides: a missing entry point and a factory that leaves it null both end
    // in the fallback.
    if (coffre) {
        journal().info("clés dans le {}", coffre->description());
        return coffre;
    }
    journal().warn("coffre système inutilisable ({}) : clés en fichiers protégés", refus);
    return std::make_unique<FileSecretStore>(config_dir);
}

} // namespace zeltra
