#pragma once

#include "platform/http/Transport.h"
#include "platform/secrets/SecretStore.h"

#include <memory>
#include <string>

// The services module holds what links the network and keyring libraries
// (libcurl and its TLS stack, libsecret and GLib). Loaded on first use, it
// keeps them out of every start of the note and of the command line that
// needs neither. Its entry points, with C names, fill what they are given.
namespace zeltra::services
{

inline constexpr const char* NOM_MODULE = "libzeltra-memo-services.so";

// void zm_services_transport(Transport* sortie)
inline constexpr const char* TRANSPORT = "zm_services_transport";
using FabriqueTransport = void (*)(Transport* sortie);

// void zm_services_coffre(std::unique_ptr<SecretStore>* sortie, std::string* refus):
// the keyring store when the keyring works, else nothing and the reason.
inline constexpr const char* COFFRE = "zm_services_coffre";
using FabriqueCoffre = void (*)(std::unique_ptr<SecretStore>* sortie, std::string* refus);

} // namespace zeltra::services
