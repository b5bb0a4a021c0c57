#pragma once

#include "platform/archives/Archive.h"
#include "platform/archives/EmpreinteSha256.h"
#include "platform/http/Telechargement.h"
#include "platform/http/Transport.h"
#include "platform/secrets/SecretStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The services module holds what links the network, keyring and archive
// libraries (libcurl and its TLS stack, libsecret and GLib, libarchive,
// libcrypto; on Windows libcurl on Schannel and libarchive only). Loaded on
// first use, it keeps them out of every start of the note and of the command
// line that needs none of them. Its entry points, with C names, fill what
// they are given.
namespace zeltra::services
{

// Named the way each system names a loadable library.
#ifdef _WIN32
inline constexpr const char* NOM_MODULE = "zeltra-memo-services.dll";
#else
inline constexpr const char* NOM_MODULE = "libzeltra-memo-services.so";
#endif

// void zm_services_transport(Transport* sortie)
inline constexpr const char* TRANSPORT = "zm_services_transport";
using FabriqueTransport = void (*)(Transport* sortie);

// void zm_services_coffre(std::unique_ptr<SecretStore>* sortie, std::string* refus):
// the keyring store when the keyring works, else nothing and the reason.
// Linux only.
inline constexpr const char* COFFRE = "zm_services_coffre";
using FabriqueCoffre = void (*)(std::unique_ptr<SecretStore>* sortie, std::string* refus);

// void zm_services_telechargeur(Telechargeur* sortie)
inline constexpr const char* TELECHARGEUR = "zm_services_telechargeur";
using FabriqueTelechargeur = void (*)(Telechargeur* sortie);

// The SHA-256 digest (libcrypto, or CNG on Windows) and the archives
// (libarchive).
struct Archives {
    std::function<std::unique_ptr<EmpreinteSha256>()> sha256;
    std::function<std::vector<EntreeArchive>(const std::filesystem::path&, FormatArchive)> lister;
    std::function<void(const std::filesystem::path&, FormatArchive, const std::filesystem::path&, OptionsExtraction)>
        extraire;
};
// void zm_services_archives(Archives* sortie)
inline constexpr const char* ARCHIVES = "zm_services_archives";
using FabriqueArchives = void (*)(Archives* sortie);

} // namespace zeltra::services
