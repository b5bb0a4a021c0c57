#pragma once

// Internal to the keyring sources: GLib types appear here, so no public
// header includes it.
#include <gio/gio.h>

#include <chrono>
#include <optional>
#include <string>

namespace zeltra
{

// The freedesktop Secret Service as the session bus shows it, asked through
// plain D-Bus calls that never start a service nor open a prompt: each call
// answers within `delai` or counts as a failure. Uses a connection of its
// own, closed on destruction, so the process-wide one that libsecret shares
// is not opened before the service is known to be there.
class ServiceSecrets
{
public:
    static constexpr const char* NOM_BUS = "org.freedesktop.secrets";

    // Connects to the session bus; without one, every question answers no.
    explicit ServiceSecrets(std::chrono::milliseconds delai);
    ~ServiceSecrets();
    ServiceSecrets(const ServiceSecrets&) = delete;
    ServiceSecrets& operator=(const ServiceSecrets&) = delete;

    // Why the bus could not be reached, when it could not.
    const std::optional<std::string>& echec_connexion() const { return echec_; }

    // Some program provides the service right now. One that the bus could
    // start on demand does not count: started that way it has no unlocked
    // keyring to offer, only a password prompt.
    bool present() const;

    // The collection that the alias "default" names exists and is unlocked,
    // so that storing in it asks the user nothing.
    bool collection_par_defaut_ouverte() const;

    // The name of the program providing the service, from the process that
    // owns the bus name; nothing when that cannot be told.
    std::optional<std::string> fournisseur() const;

private:
    // The reply, or nothing on any failure.
    GVariant* appeler(const char* destination, const char* objet, const char* interface, const char* methode,
                      GVariant* parametres, const GVariantType* type_reponse) const;

    std::chrono::milliseconds delai_;
    GDBusConnection* connexion_ = nullptr;
    std::optional<std::string> echec_;
};

} // namespace zeltra
