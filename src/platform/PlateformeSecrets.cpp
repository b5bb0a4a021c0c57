// Apart from the rest of the platform object, so that a program that never
// reads a key does not link the store's choice and its logging.
#include "platform/Plateforme.h"
#include "platform/secrets/ChoixSecretStore.h"

#include <exception>

namespace zeltra
{

const SecretStore& Plateforme::secret_store() const
{
    std::call_once(choix_secrets_, [this] { secrets_ = choisir_secret_store(config_dir()); });
    return *secrets_;
}

std::optional<std::string> Plateforme::lire_secret(const std::string& nom) const
{
    try {
        return secret_store().lire(nom);
    } catch (const std::exception&) {
        // Only the choice can fail, for want of a configuration directory:
        // then no key was ever stored either.
        return std::nullopt;
    }
}

void Plateforme::stocker_secret(const std::string& nom, const std::optional<std::string>& valeur) const
{
    secret_store().ecrire(nom, valeur);
}

} // namespace zeltra
