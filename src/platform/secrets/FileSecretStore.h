#pragma once

#include "platform/secrets/SecretStore.h"

#include <filesystem>

namespace zeltra
{

// The fallback where no keyring answers: one file per secret, named after
// it, in `secrets` under the configuration directory, the folder open to its
// owner only (0700) and each file too (0600). Not encrypted: anyone who can
// read the user's files can read the keys.
class FileSecretStore final : public SecretStore
{
public:
    explicit FileSecretStore(const std::filesystem::path& config_dir);

    std::string nom() const override { return "fichier"; }
    bool sur() const override { return false; }
    std::string description() const override;

    // The file's text trimmed; absent when empty, missing or unreadable, or
    // when `nom` could not be a file name.
    std::optional<std::string> lire(const std::string& nom) const override;

    const std::filesystem::path& dossier() const { return dossier_; }

protected:
    // Throws ErreurSecret when the folder or the file cannot be written, and
    // for a name that would leave the folder.
    void enregistrer(const std::string& nom, const std::string& texte) const override;
    void effacer(const std::string& nom) const override;

private:
    std::filesystem::path fichier(const std::string& nom) const;

    std::filesystem::path dossier_;
};

} // namespace zeltra
