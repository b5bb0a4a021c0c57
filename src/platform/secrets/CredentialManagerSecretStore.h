#pragma once

#include "platform/secrets/SecretStore.h"

#include <string_view>

namespace zeltra
{

// Windows' Credential Manager: one generic credential per secret, its
// target "zeltra-memo:<name>", protected by the user's logon. The former
// product's "zeltra-pinola:<name>" is still read, never written.
class CredentialManagerSecretStore final : public SecretStore
{
public:
    static constexpr std::string_view PREFIXE = "zeltra-memo:";
    static constexpr std::string_view PREFIXE_ANCIEN = "zeltra-pinola:";

    std::string nom() const override { return "credentials"; }
    bool sur() const override { return true; }
    std::string description() const override;

    // This product's credential when it holds text, else the former
    // product's; absent when neither does or the call fails.
    std::optional<std::string> lire(const std::string& nom) const override;

protected:
    // Throws ErreurSecret when the credential cannot be written.
    void enregistrer(const std::string& nom, const std::string& texte) const override;
    // Only this product's credential; failures are ignored.
    void effacer(const std::string& nom) const override;
};

} // namespace zeltra
