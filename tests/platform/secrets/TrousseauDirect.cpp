/*
 * Reaches the Secret Service keyring through libsecret's blocking calls, to write, read, count and
 * lock items. Items are looked up by their attributes, while a write also records the schema name
 * it is given. Each call asks for the service or the collection again and drops its reference at
 * the end, so nothing is kept here between calls. A failure ends in one helper, which turns the
 * GLib error into an exception; an item that is not found is a normal, empty result.
 */
#include "platform/secrets/TrousseauDirect.h"

#include <libsecret/secret.h>

#include <memory>
#include <stdexcept>

namespace zeltra::test
{
namespace
{

// Searches match on the attributes only, whatever schema wrote the item.
const SecretSchema SCHEMA = {TrousseauDirect::SCHEMA_ANCIEN,
                             SECRET_SCHEMA_DONT_MATCH_NAME,
                             {
                                 {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                 {"username", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                 {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                             },
                             0,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr,
                             nullptr};

// Throws with the context and GLib's text, or "?" when a call failed without an error, as in
// "service : ?". The message is copied before g_error_free, which releases the text. As it never
// returns, callers can use their pointer right after the check.
[[noreturn]] void echouer(const char* quoi, GError* erreur)
{
    const std::string message = std::string(quoi) + " : " + (erreur ? erreur->message : "?");
    if (erreur)
        g_error_free(erreur);
    throw std::runtime_error(message);
}

// Gives back one reference, not the object itself, which lives on while others hold it. unique_ptr
// does not call it for a null pointer.
struct LibererObjet {
    void operator()(gpointer objet) const { g_object_unref(objet); }
};

std::unique_ptr<SecretService, LibererObjet> service()
{
    GError* erreur = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &erreur);
    if (service == nullptr)
        echouer("service", erreur);
    return std::unique_ptr<SecretService, LibererObjet>(service);
}

std::unique_ptr<SecretCollection, LibererObjet> collection_par_defaut()
{
    GError* erreur = nullptr;
    // The temporary from service() lives until the end of this full expression, so its pointer
    // stays valid during the call. An alias with no collection behind it gives null without an
    // error, hence a message ending in "?".
    SecretCollection* collection = secret_collection_for_alias_sync(service().get(), SECRET_COLLECTION_DEFAULT,
                                                                    SECRET_COLLECTION_NONE, nullptr, &erreur);
    if (collection == nullptr)
        echouer("collection par défaut", erreur);
    return std::unique_ptr<SecretCollection, LibererObjet>(collection);
}

} // namespace

void TrousseauDirect::ecrire(const std::string& schema, const std::string& service, const std::string& nom,
                             const std::string& valeur)
{
    // A copy, so that the shared schema keeps its own name. The name pointer borrows from
    // `schema`, which is enough because the store call below blocks until done.
    SecretSchema nomme = SCHEMA;
    nomme.name = schema.c_str();
    GError* erreur = nullptr;
    // The attributes are name and value pairs closed by a null pointer; without that end the call
    // would read past its arguments.
    if (!secret_password_store_sync(&nomme, SECRET_COLLECTION_DEFAULT, "essai", valeur.c_str(), nullptr, &erreur,
                                    "service", service.c_str(), "username", nom.c_str(), nullptr))
        echouer("écriture directe", erreur);
}

std::optional<std::string> TrousseauDirect::lire(const std::string& service, const std::string& nom)
{
    GError* erreur = nullptr;
    gchar* mot = secret_password_lookup_sync(&SCHEMA, nullptr, &erreur, "service", service.c_str(), "username",
                                             nom.c_str(), nullptr);
    // The error is tested before the result, since null alone means that no item matches, while
    // null with an error is a failure.
    if (erreur != nullptr)
        echouer("lecture directe", erreur);
    if (mot == nullptr)
        return std::nullopt;
    // Copied first, because secret_password_free clears and releases the buffer.
    std::string valeur(mot);
    secret_password_free(mot);
    return valeur;
}

int TrousseauDirect::compter(const std::string& nom)
{
    // The service's own search, by D-Bus: object paths only, no item
    // proxies to build for a count.
    GVariantBuilder attributs;
    g_variant_builder_init(&attributs, G_VARIANT_TYPE("a{ss}"));
    g_variant_builder_add(&attributs, "{ss}", "username", nom.c_str());
    GError* erreur = nullptr;
    // g_variant_new takes over the builder's content and the call takes the resulting variant, so
    // neither is released here. The timeout of -1 is the proxy's default.
    GVariant* reponse =
        g_dbus_proxy_call_sync(G_DBUS_PROXY(service().get()), "SearchItems", g_variant_new("(a{ss})", &attributs),
                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &erreur);
    if (reponse == nullptr)
        echouer("recherche directe", erreur);
    // The reply holds two lists of paths, unlocked items then locked ones. Both count: 2 unlocked
    // and 1 locked give 3. Each child is a reference of its own, released apart from the reply.
    GVariant* ouverts = g_variant_get_child_value(reponse, 0);
    GVariant* verrouilles = g_variant_get_child_value(reponse, 1);
    const int nombre = static_cast<int>(g_variant_n_children(ouverts) + g_variant_n_children(verrouilles));
    g_variant_unref(ouverts);
    g_variant_unref(verrouilles);
    g_variant_unref(reponse);
    return nombre;
}

void TrousseauDirect::verrouiller_collection_par_defaut()
{
    auto collection = collection_par_defaut();
    // A list of one node on the stack, which must not be freed as a GList; the collection still
    // belongs to the unique_ptr.
    GList objets{collection.get(), nullptr, nullptr};
    GError* erreur = nullptr;
    // The result is the number of objects locked, or -1 on failure, so 0 without an error is
    // accepted.
    if (secret_service_lock_sync(service().get(), &objets, nullptr, nullptr, &erreur) < 0 || erreur != nullptr)
        echouer("verrouillage", erreur);
}

bool TrousseauDirect::collection_par_defaut_verrouillee()
{
    return secret_collection_get_locked(collection_par_defaut().get());
}

} // namespace zeltra::test
