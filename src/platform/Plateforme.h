#pragma once

#include "platform/secrets/SecretStore.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace zeltra
{

// Everything that depends on the operating system goes through this object:
// where the files live, how those directories are prepared, and start at
// login. The base holds the rules shared by every system; each subclass
// supplies the locations and the start-at-login mechanism.
class Plateforme
{
public:
    virtual ~Plateforme() = default;
    Plateforme(const Plateforme&) = delete;
    Plateforme& operator=(const Plateforme&) = delete;

    // Pure computations from the environment: nothing is created.
    virtual std::filesystem::path config_dir() const = 0;
    virtual std::filesystem::path data_dir() const = 0;
    virtual std::filesystem::path state_dir() const = 0;
    // `logs` inside the state directory unless the system says otherwise.
    virtual std::filesystem::path log_dir() const;

    // Moves the former product's directories, then creates the four
    // directories owner-only (0700). A directory that cannot be created
    // throws std::filesystem::filesystem_error; a failed permission change
    // or migration rename is ignored. Running it again changes nothing.
    void preparer() const;

    // Called by preparer only. The base rule: each of the configuration,
    // data and state directories that does not exist yet takes over the
    // sibling named after the former identifier, moved whole.
    virtual void migrer_anciens_chemins() const;

    // The language recorded by an installer, where the system has one.
    virtual std::optional<std::string> langue_installateur() const { return std::nullopt; }

    // Start at login: the presence of the system's entry is the setting.
    virtual bool demarrage_auto_actif() const = 0;
    // Throws when the entry cannot be written or removed.
    virtual void activer_demarrage_auto(bool actif, const std::string& commande) const = 0;

    // Where the API keys live: the system's keyring when it works, else
    // protected files under config_dir(). Chosen at the first call, from any
    // thread, and kept for the object's life. Throws ErreurPlateforme when
    // there is no configuration directory to fall back on.
    const SecretStore& secret_store() const;
    // Never throws.
    std::optional<std::string> lire_secret(const std::string& nom) const;
    // Absent or blank erases; throws ErreurPlateforme (ErreurSecret when the
    // store refuses) when it cannot be stored.
    void stocker_secret(const std::string& nom, const std::optional<std::string>& valeur) const;

protected:
    Plateforme() = default;

private:
    mutable std::once_flag choix_secrets_;
    mutable std::unique_ptr<SecretStore> secrets_;
};

// The platform object of the running system; a new object each call.
std::unique_ptr<Plateforme> plateforme();

// The command that start at login registers: the running executable's full
// path between double quotes, one space, then `run`.
std::string commande_lancement();

} // namespace zeltra
