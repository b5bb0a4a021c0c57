#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

// Where the API keys live. Each system offers its own keyring; a store of
// protected files stands in where none answers. Values are trimmed before
// they are stored, so a key pasted with its line end still works, and a
// blank value erases.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    // A short identifier of the kind of store.
    virtual std::string nom() const { return "base"; }
    // True only for a keyring of the system, which encrypts at rest.
    virtual bool sur() const { return false; }
    // What the settings show the user about where keys go, in French;
    // screens build theirs from nom() and fournisseur().
    virtual std::string description() const { return {}; }
    // The keyring's own name, "?" when it cannot be told; empty for a store
    // that names none.
    virtual std::string fournisseur() const { return {}; }

    // The stored text, absent when there is none or it cannot be read.
    // Never throws.
    virtual std::optional<std::string> lire(const std::string& nom) const = 0;

    // Stores the trimmed `valeur`; absent or blank erases. A failure to
    // store reaches the caller as ErreurSecret.
    void ecrire(const std::string& nom, const std::optional<std::string>& valeur) const;

    // A key shown without revealing it: "(aucune)" when there is none, six
    // bullets for a short one, else its first three and last two characters
    // and its length, counted in characters, not bytes.
    static std::string masquer(const std::optional<std::string>& valeur);
    // The same, the length written by `longueur`, given the count of
    // characters, where masquer writes "(N caractères)".
    static std::string masquer(const std::optional<std::string>& valeur,
                               const std::function<std::string(std::size_t)>& longueur);

    // `texte` without the spaces, tabs and line ends around it.
    static std::string_view nettoyer(std::string_view texte);

protected:
    SecretStore() = default;

    // `texte` is trimmed and not empty.
    virtual void enregistrer(const std::string& nom, const std::string& texte) const = 0;
    virtual void effacer(const std::string& nom) const = 0;
};

} // namespace zeltra
