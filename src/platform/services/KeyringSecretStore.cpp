#include "platform/services/KeyringSecretStore.h"

#include "core/Produit.h"
#include "platform/secrets/ErreurSecret.h"
#include "platform/services/AttenteGlib.h"
#include "platform/services/ServiceSecrets.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <memory>

namespace zeltra
{
namespace
{

// Items are matched on their attributes only, not on the schema name
// recorded with them: the former product's items were not written with
// this schema.
const SecretSchema& schema()
{
    static const SecretSchema valeur = {
        KeyringSecretStore::SCHEMA.data(),
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {KeyringSecretStore::ATTRIBUT_SERVICE.data(), SECRET_SCHEMA_ATTRIBUTE_STRING},
            {KeyringSecretStore::ATTRIBUT_COMPTE.data(), SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return valeur;
}

struct Liberer {
    void operator()(GError* erreur) const { g_error_free(erreur); }
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
    void operator()(SecretValue* valeur) const { secret_value_unref(valeur); }
    void operator()(GList* objets) const { g_list_free_full(objets, g_object_unref); }
};
template <typename T> using Possede = std::unique_ptr<T, Liberer>;

// Thrown and caught within this file only: which step failed, and why.
struct Echec {
    std::string raison;
};

void verifier(GError* brute, const char* etape)
{
    const Possede<GError> erreur(brute);
    if (erreur)
        throw Echec{std::string(etape) + " : " + erreur->message};
}

// The constants of the header are whole literals, hence terminated.
Possede<GHashTable> attributs(std::string_view service, const std::string& nom)
{
    Possede<GHashTable> table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>(KeyringSecretStore::ATTRIBUT_SERVICE.data()),
                        const_cast<char*>(service.data()));
    g_hash_table_insert(table.get(), const_cast<char*>(KeyringSecretStore::ATTRIBUT_COMPTE.data()),
                        const_cast<char*>(nom.c_str()));
    return table;
}

// The process-wide connection to the service that libsecret keeps.
ObjetGlib<SecretService> service(AttenteGlib& attente)
{
    secret_service_get(SECRET_SERVICE_NONE, attente.annulation(), AttenteGlib::terminee, &attente);
    GError* erreur = nullptr;
    ObjetGlib<SecretService> resultat(secret_service_get_finish(attente.attendre().get(), &erreur));
    verifier(erreur, "service");
    return resultat;
}

// The first item for `service` and `nom` holding text, trimmed. No unlock
// is asked for: items of a locked collection are skipped, since unlocking
// would open a prompt.
std::optional<std::string> chercher(AttenteGlib& attente, SecretService* coffre, std::string_view service,
                                    const std::string& nom)
{
    const auto table = attributs(service, nom);
    secret_service_search(coffre, &schema(), table.get(),
                          static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
                          attente.annulation(), AttenteGlib::terminee, &attente);
    GError* erreur = nullptr;
    const Possede<GList> items(secret_service_search_finish(coffre, attente.attendre().get(), &erreur));
    verifier(erreur, "recherche");
    for (GList* element = items.get(); element != nullptr; element = element->next) {
        const Possede<SecretValue> valeur(secret_item_get_secret(SECRET_ITEM(element->data)));
        if (!valeur)
            continue;
        gsize taille = 0;
        const gchar* octets = secret_value_get(valeur.get(), &taille);
        const std::string_view texte = SecretStore::nettoyer(std::string_view(octets, taille));
        if (!texte.empty())
            return std::string(texte);
    }
    return std::nullopt;
}

} // namespace

KeyringSecretStore::KeyringSecretStore(std::chrono::milliseconds delai) : delai_(delai)
{
    // Asked once: the description is shown often, the provider does not
    // change within a session.
    fournisseur_ = ServiceSecrets(std::min(delai_, std::chrono::milliseconds(2000))).fournisseur().value_or("?");
}

std::string KeyringSecretStore::description() const
{
    return "coffre système (" + fournisseur_ + ")";
}

std::optional<std::string> KeyringSecretStore::lire(const std::string& nom) const
{
    try {
        AttenteGlib attente(delai_);
        const auto coffre = service(attente);
        if (auto actuel = chercher(attente, coffre.get(), SERVICE, nom))
            return actuel;
        return chercher(attente, coffre.get(), SERVICE_ANCIEN, nom);
    } catch (const Echec&) {
        return std::nullopt;
    }
}

void KeyringSecretStore::enregistrer(const std::string& nom, const std::string& texte) const
{
    try {
        AttenteGlib attente(delai_);
        const auto coffre = service(attente);
        secret_collection_for_alias(coffre.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE,
                                    attente.annulation(), AttenteGlib::terminee, &attente);
        GError* erreur = nullptr;
        const ObjetGlib<SecretCollection> collection(
            secret_collection_for_alias_finish(attente.attendre().get(), &erreur));
        verifier(erreur, "trousseau par défaut");
        // Creating a default collection, or unlocking it, takes a prompt:
        // refused here rather than waited for.
        if (!collection)
            throw Echec{"aucun trousseau par défaut"};
        if (secret_collection_get_locked(collection.get()))
            throw Echec{"trousseau verrouillé"};

        const std::string libelle = std::string(NOM_PRODUIT) + " : " + nom;
        const auto table = attributs(SERVICE, nom);
        const Possede<SecretValue> valeur(
            secret_value_new(texte.data(), static_cast<gssize>(texte.size()), "text/plain"));
        secret_item_create(collection.get(), &schema(), table.get(), libelle.c_str(), valeur.get(),
                           SECRET_ITEM_CREATE_REPLACE, attente.annulation(), AttenteGlib::terminee, &attente);
        const ObjetGlib<SecretItem> item(secret_item_create_finish(attente.attendre().get(), &erreur));
        verifier(erreur, "écriture");
    } catch (const Echec& e) {
        throw ErreurSecret("secret « " + nom + " » impossible à enregistrer dans le coffre système (" + e.raison + ")");
    }
}

void KeyringSecretStore::effacer(const std::string& nom) const
{
    try {
        AttenteGlib attente(delai_);
        const auto coffre = service(attente);
        const auto table = attributs(SERVICE, nom);
        secret_service_clear(coffre.get(), &schema(), table.get(), attente.annulation(), AttenteGlib::terminee,
                             &attente);
        GError* erreur = nullptr;
        secret_service_clear_finish(coffre.get(), attente.attendre().get(), &erreur);
        verifier(erreur, "effacement");
    } catch (const Echec&) {
        // Ignored like a missing item: the caller erases to be rid of a key
        // and has nothing to offer a keyring that refuses.
    }
}

} // namespace zeltra
