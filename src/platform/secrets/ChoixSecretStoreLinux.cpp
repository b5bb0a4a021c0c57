#include "platform/secrets/ChoixSecretStore.h"

#include "log/Journal.h"
#include "platform/secrets/FileSecretStore.h"
#include "platform/secrets/KeyringSecretStore.h"
#include "platform/secrets/ServiceSecrets.h"

#include <chrono>
#include <exception>

namespace zeltra
{
namespace
{

// The choice is made at start-up: a keyring slower than this is taken for
// absent rather than holding the program.
constexpr std::chrono::milliseconds DELAI_SONDE{2000};
constexpr const char* SONDE = "_sonde";

// Why the keyring cannot be used, or nothing when it can.
std::optional<std::string> refus_du_coffre()
{
    {
        const ServiceSecrets service(DELAI_SONDE);
        if (service.echec_connexion())
            return "pas de bus de session (" + *service.echec_connexion() + ")";
        if (!service.present())
            return std::string("aucun service ") + ServiceSecrets::NOM_BUS;
        // Without a password the user types, such a collection takes nothing.
        if (!service.collection_par_defaut_ouverte())
            return std::string("trousseau par défaut absent ou verrouillé");
    }
    try {
        const KeyringSecretStore sonde(DELAI_SONDE);
        sonde.ecrire(SONDE, "ok");
        const auto relu = sonde.lire(SONDE);
        sonde.ecrire(SONDE, std::nullopt);
        if (relu != "ok")
            return std::string("le secret d'essai n'a pas été relu");
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<SecretStore> choisir_secret_store(const std::filesystem::path& config_dir)
{
    const auto refus = refus_du_coffre();
    if (!refus) {
        auto coffre = std::make_unique<KeyringSecretStore>();
        journal().info("clés dans le {}", coffre->description());
        return coffre;
    }
    journal().warn("coffre système inutilisable ({}) : clés en fichiers protégés", *refus);
    return std::make_unique<FileSecretStore>(config_dir);
}

} // namespace zeltra
