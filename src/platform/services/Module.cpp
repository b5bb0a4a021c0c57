// The entry points of the services module (see PointsEntree.h).
#include "platform/services/ArchiveLibarchive.h"
#include "platform/services/EmpreinteOpenSsl.h"
#include "platform/services/KeyringSecretStore.h"
#include "platform/services/PointsEntree.h"
#include "platform/services/SondeCoffre.h"
#include "platform/services/TelechargementCurl.h"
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

extern "C" void zm_services_telechargeur(zeltra::Telechargeur* sortie)
{
    *sortie = zeltra::telechargeur_curl();
}

extern "C" void zm_services_archives(zeltra::services::Archives* sortie)
{
    sortie->sha256 = &zeltra::empreinte_openssl;
    sortie->lister = &zeltra::lister_libarchive;
    sortie->extraire = &zeltra::extraire_libarchive;
}
