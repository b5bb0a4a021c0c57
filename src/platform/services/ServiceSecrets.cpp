/*
 * Questions the session bus about the process that owns the Secret Service name, without ever
 * starting one. Construction opens a private connection or leaves the reason in echec_. The
 * queries all go through appeler, which answers null for a missing connection, an error or a
 * time-out, and they turn that null into false or an absent name, so none has to test the
 * connection first.
 */
#include "platform/services/ServiceSecrets.h"

#include "platform/services/AttenteGlib.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

namespace zeltra
{
namespace
{

// One deleter for the three kinds of GLib memory used here; the pointer's type picks the overload,
// as each kind has its own release function.
struct LibererGlib {
    void operator()(GError* erreur) const { g_error_free(erreur); }
    void operator()(GVariant* valeur) const { g_variant_unref(valeur); }
    void operator()(gchar* texte) const { g_free(texte); }
};
template <typename T> using Glib = std::unique_ptr<T, LibererGlib>;

constexpr const char* BUS = "org.freedesktop.DBus";
constexpr const char* CHEMIN_BUS = "/org/freedesktop/DBus";

// The first word of a process's command line without its folder, else the
// kernel's short name for it.
std::optional<std::string> nom_du_processus(guint32 pid)
{
    const std::string dossier = "/proc/" + std::to_string(pid);
    std::ifstream commande(dossier + "/cmdline", std::ios::binary);
    std::string premier;
    // Arguments in cmdline are separated by NUL bytes, so reading up to the first one keeps a
    // program path with spaces whole. "/usr/bin/gnome-keyring-daemon" gives
    // "gnome-keyring-daemon".
    if (commande && std::getline(commande, premier, '\0') && !premier.empty()) {
        const auto barre = premier.rfind('/');
        return barre == std::string::npos ? premier : premier.substr(barre + 1);
    }
    std::ifstream court(dossier + "/comm");
    std::string nom;
    if (court && std::getline(court, nom) && !nom.empty())
        return nom;
    return std::nullopt;
}

} // namespace

ServiceSecrets::ServiceSecrets(std::chrono::milliseconds delai) : delai_(delai)
{
    GError* brute = nullptr;
    Glib<gchar> adresse(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &brute));
    Glib<GError> erreur(brute);
    if (adresse == nullptr) {
        echec_ = erreur ? erreur->message : "pas de bus de session";
        return;
    }
    // Connecting is done asynchronously so that it can be cancelled after delai_; the wait ends
    // with this constructor, the connection outlives it.
    AttenteGlib attente(delai_);
    // The message bus flag makes GIO register with the bus daemon, which must happen before it
    // routes any call.
    g_dbus_connection_new_for_address(adresse.get(),
                                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, attente.annulation(), AttenteGlib::terminee, &attente);
    connexion_ = g_dbus_connection_new_for_address_finish(attente.attendre().get(), &brute);
    erreur.reset(brute);
    if (connexion_ == nullptr)
        echec_ = erreur ? erreur->message : "bus de session injoignable";
}

ServiceSecrets::~ServiceSecrets()
{
    if (connexion_ == nullptr)
        return;
    // Closing is right only because this connection is not the one GLib shares across the process.
    g_dbus_connection_close_sync(connexion_, nullptr, nullptr);
    g_object_unref(connexion_);
}

// Takes over a floating `parametres` on both paths; the caller owns the reply. A reply of another
// type than `type_reponse` counts as a failure, so callers can unpack without checking. The delay
// applies to each call, so a query making two may last twice as long.
GVariant* ServiceSecrets::appeler(const char* destination, const char* objet, const char* interface,
                                  const char* methode, GVariant* parametres, const GVariantType* type_reponse) const
{
    if (connexion_ == nullptr) {
        // A new GVariant is floating: sinking it first makes the reference ours to drop, where the
        // call below would have consumed it.
        if (parametres != nullptr)
            g_variant_unref(g_variant_ref_sink(parametres));
        return nullptr;
    }
    // Without the no-auto-start flag, merely asking would make the bus launch the service.
    return g_dbus_connection_call_sync(connexion_, destination, objet, interface, methode, parametres, type_reponse,
                                       G_DBUS_CALL_FLAGS_NO_AUTO_START, static_cast<gint>(delai_.count()), nullptr,
                                       nullptr);
}

bool ServiceSecrets::present() const
{
    Glib<GVariant> reponse(
        appeler(BUS, CHEMIN_BUS, BUS, "NameHasOwner", g_variant_new("(s)", NOM_BUS), G_VARIANT_TYPE("(b)")));
    gboolean possede = FALSE;
    if (reponse)
        g_variant_get(reponse.get(), "(b)", &possede);
    return possede;
}

// True only when the default collection exists and reports itself unlocked; any doubt, such as a
// failed call, reads as not open.
bool ServiceSecrets::collection_par_defaut_ouverte() const
{
    Glib<GVariant> alias(appeler(NOM_BUS, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "ReadAlias",
                                 g_variant_new("(s)", "default"), G_VARIANT_TYPE("(o)")));
    if (!alias)
        return false;
    const gchar* chemin = nullptr;
    // The & borrows the string from `alias`, which must stay alive until the second call is made.
    g_variant_get(alias.get(), "(&o)", &chemin);
    // The service answers "/" for an alias that names no collection.
    if (std::string_view(chemin) == "/")
        return false;
    Glib<GVariant> propriete(appeler(NOM_BUS, chemin, "org.freedesktop.DBus.Properties", "Get",
                                     g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"),
                                     G_VARIANT_TYPE("(v)")));
    if (!propriete)
        return false;
    GVariant* brute = nullptr;
    // Unpacking a "v" yields a new reference, hence the owner just below.
    g_variant_get(propriete.get(), "(v)", &brute);
    Glib<GVariant> verrouillee(brute);
    return g_variant_is_of_type(verrouillee.get(), G_VARIANT_TYPE_BOOLEAN) && !g_variant_get_boolean(verrouillee.get());
}

// The bus knows the owner's process id, and /proc gives its name; absent when nobody owns the name
// or neither /proc file can be read.
std::optional<std::string> ServiceSecrets::fournisseur() const
{
    Glib<GVariant> reponse(appeler(BUS, CHEMIN_BUS, BUS, "GetConnectionUnixProcessID", g_variant_new("(s)", NOM_BUS),
                                   G_VARIANT_TYPE("(u)")));
    if (!reponse)
        return std::nullopt;
    guint32 pid = 0;
    g_variant_get(reponse.get(), "(u)", &pid);
    return nom_du_processus(pid);
}

} // namespace zeltra
