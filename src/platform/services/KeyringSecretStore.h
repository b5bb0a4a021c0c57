#pragma once

#include "platform/secrets/SecretStore.h"

#include <chrono>
#include <string_view>

namespace zeltra
{

// The freedesktop Secret Service (GNOME Keyring, KWallet and others) through
// libsecret. One item per secret in the default collection, found by two
// attributes: the service, this product's identifier, and the secret's name
// as the account. Items of the former product are still read, never written.
// A locked keyring is never unlocked from here, since that opens a password
// prompt the program would wait on: its items read as absent and writes to
// it fail.
class KeyringSecretStore final : public SecretStore
{
public:
    static constexpr std::string_view SCHEMA = "org.zeltra.memo.Secret";
    static constexpr std::string_view ATTRIBUT_SERVICE = "service";
    static constexpr std::string_view ATTRIBUT_COMPTE = "username";
    static constexpr std::string_view SERVICE = "zeltra-memo";
    static constexpr std::string_view SERVICE_ANCIEN = "zeltra-pinola";

    // No call waits for the user (nothing here opens a prompt): only for a
    // busy service.
    static constexpr std::chrono::milliseconds DELAI_PAR_DEFAUT{std::chrono::seconds(5)};

    // Each read, write or erase is given up after `delai`; the provider's
    // name, for the description, is asked once here.
    explicit KeyringSecretStore(std::chrono::milliseconds delai = DELAI_PAR_DEFAUT);

    std::string nom() const override { return "keyring"; }
    bool sur() const override { return true; }
    std::string description() const override;
    std::string fournisseur() const override { return fournisseur_; }

    // This product's item when it holds text, else the former product's;
    // absent when neither does or the service fails.
    std::optional<std::string> lire(const std::string& nom) const override;

protected:
    // Throws ErreurSecret when the service refuses or does not answer.
    void enregistrer(const std::string& nom, const std::string& texte) const override;
    // Only this product's item; failures are ignored, as a missing item is.
    void effacer(const std::string& nom) const override;

private:
    std::chrono::milliseconds delai_;
    std::string fournisseur_;
};

} // namespace zeltra
