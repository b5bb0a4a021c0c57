#include "platform/services/SondeCoffre.h"

#include "platform/services/KeyringSecretStore.h"
#include "platform/services/ServiceSecrets.h"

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

} // namespace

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

} // namespace zeltra
