// The entry points of the services module (see PointsEntree.h).
#include "platform/services/KeyringSecretStore.h"
#include "platform/services/PointsEntree.h"
#include "platform/services/SondeCoffre.h"
#include "platform/services/TransportCurl.h"

extern "C" void zm_services_transport(zeltra::Transport* sortie)
{
    *sortie = zeltra::transport_curl();
}

extern "C" void zm_services_coffre(std::unique_ptr<zeltra::SecretStore>* sortie, std::string* refus)
{
    if (auto raison = zeltra::refus_du_coffre()) {
        *refus = std::move(*raison);
        return;
    }
    *sortie = std::make_unique<zeltra::KeyringSecretStore>();
}
