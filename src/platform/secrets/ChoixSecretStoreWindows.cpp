#include "platform/secrets/ChoixSecretStore.h"

#include "log/Journal.h"
#include "platform/secrets/CredentialManagerSecretStore.h"
#include "platform/secrets/FileSecretStore.h"

#include <exception>

namespace zeltra
{
namespace
{

constexpr const char* SONDE = "_sonde";

// Why the Credential Manager cannot be used (a roaming profile or a policy
// may refuse credentials), or nothing when it can.
std::optional<std::string> refus_du_coffre(const SecretStore& coffre)
{
    try {
        coffre.ecrire(SONDE, "ok");
        const auto relu = coffre.lire(SONDE);
        coffre.ecrire(SONDE, std::nullopt);
        if (relu != "ok")
            return std::string("le secret d'essai n'a pas été relu");
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

} // namespace

std::unique_ptr<SecretStore> choisir_secret_store(const std::filesystem::path& config_dir)
{
    auto coffre = std::make_unique<CredentialManagerSecretStore>();
    const auto refus = refus_du_coffre(*coffre);
    if (!refus) {
        journal().info("clés dans le {}", coffre->description());
        return coffre;
    }
    journal().warn("coffre système inutilisable ({}) : clés en fichiers protégés", *refus);
    return std::make_unique<FileSecretStore>(config_dir);
}

} // namespace zeltra
