#pragma once

#include <optional>
#include <string>

namespace zeltra::test
{

// The keyring of the test's private bus, reached with libsecret directly,
// beside the store under test: to lay items the store did not write (the
// former product's), to see what it left, and to lock the default
// collection.
class TrousseauDirect
{
public:
    // The former product's schema name, unknown to the store.
    static constexpr const char* SCHEMA_ANCIEN = "org.zeltra.pinola.Credential";

    // An item with the `service` and `username` attributes, recorded under
    // the schema name `schema`.
    static void ecrire(const std::string& schema, const std::string& service, const std::string& nom,
                       const std::string& valeur);
    static std::optional<std::string> lire(const std::string& service, const std::string& nom);
    // How many items carry this account name, whatever their service.
    static int compter(const std::string& nom);
    static void verrouiller_collection_par_defaut();
    static bool collection_par_defaut_verrouillee();
};

} // namespace zeltra::test
