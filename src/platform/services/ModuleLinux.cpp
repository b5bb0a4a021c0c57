// The keyring's entry point: Windows keeps the keys in the Credential
// Manager, reached from the platform layer without this module.
#include "platform/services/KeyringSecretStore.h"
#include "platform/services/PointsEntree.h"
#include "platform/services/SondeCoffre.h"

extern "C" void zm_services_coffre(std::unique_ptr<zeltra::SecretStore>* sortie, std::string* refus)
{
    if (auto raison = zeltra::refus_du_coffre()) {
        *refus = std::move(*raison);
        return;
    }
    *sortie = std::make_unique<zeltra::KeyringSecretStore>();
}
