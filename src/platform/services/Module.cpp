// The entry points of the services module (see PointsEntree.h); the
// keyring's, Linux only, are in ModuleLinux.cpp.
#include "platform/services/ArchiveLibarchive.h"
#include "platform/services/EmpreinteSysteme.h"
#include "platform/services/PointsEntree.h"
#include "platform/services/TelechargementCurl.h"
#include "platform/services/TransportCurl.h"

extern "C" void zm_services_transport(zeltra::Transport* sortie)
{
    *sortie = zeltra::transport_curl();
}

extern "C" void zm_services_telechargeur(zeltra::Telechargeur* sortie)
{
    *sortie = zeltra::telechargeur_curl();
}

extern "C" void zm_services_archives(zeltra::services::Archives* sortie)
{
    sortie->sha256 = &zeltra::empreinte_systeme;
    sortie->lister = &zeltra::lister_libarchive;
    sortie->extraire = &zeltra::extraire_libarchive;
}
