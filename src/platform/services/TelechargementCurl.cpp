// Streamed downloads on libcurl's easy interface, one handle per call.
// Redirects are followed here rather than by libcurl, so that each target is
// checked before anything is sent to it.
#include "platform/services/TelechargementCurl.h"

#include "platform/http/EchecHttp.h"
#include "platform/http/TransfertAnnule.h"
#include "platform/services/ReglagesCurl.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>

namespace zeltra
{
namespace
{

// Redirects followed for one download, not requests made: with 5, up to six requests go out, and a
// sixth redirect ends the download with an error.
constexpr int REDIRECTIONS_MAX = 5;

using Horloge = std::chrono::steady_clock;

using curl::egal_sans_casse;
using curl::est_un_succes;
using curl::regler;

struct LibererUrl {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
// Strings that curl_url_get hands out belong to the caller and must go back through curl_free, not
// delete or free.
struct LibererTexte {
    void operator()(char* texte) const { curl_free(texte); }
};

// Header lines reach the callback with their line ending, so CR and LF are cut at the end only,
// blanks at both ends: " 42\r\n" gives "42". The result is a view into `texte` and must not
// outlive it.
std::string_view sans_blancs(std::string_view texte)
{
    while (!texte.empty() && (texte.front() == ' ' || texte.front() == '\t'))
        texte.remove_prefix(1);
    while (!texte.empty() &&
           (texte.back() == ' ' || texte.back() == '\t' || texte.back() == '\r' || texte.back() == '\n'))
        texte.remove_suffix(1);
    return texte;
}

// Where a URL leads, as far as the redirect rule cares: the port is not kept, so it plays no part
// in that rule.
struct Lieu {
    std::string schema;
    std::string hote;
};

// Nothing when libcurl cannot parse `url`; with no flags given, a URL without a scheme is refused
// too rather than guessed.
std::optional<Lieu> lieu_de(const std::string& url)
{
    const std::unique_ptr<CURLU, LibererUrl> u(curl_url());
    if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* schema = nullptr;
    char* hote = nullptr;
    curl_url_get(u.get(), CURLUPART_SCHEME, &schema, 0);
    curl_url_get(u.get(), CURLUPART_HOST, &hote, 0);
    // Both strings are owned before the null test, so that one is still freed when the other is
    // missing.
    const std::unique_ptr<char, LibererTexte> s(schema), h(hote);
    if (schema == nullptr || hote == nullptr)
        return std::nullopt;
    return Lieu{schema, hote};
}

// `emplacement` (a Location value, maybe relative) read from `base`.
std::optional<std::string> resoudre(const std::string& base, const std::string& emplacement)
{
    const std::unique_ptr<CURLU, LibererUrl> u(curl_url());
    // Setting a URL on a handle that already holds one resolves it against the first: from the
    // path /x/y, "z" gives /x/z on the same host, while an absolute URL replaces everything.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        curl_url_set(u.get(), CURLUPART_URL, emplacement.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char* url = nullptr;
    if (curl_url_get(u.get(), CURLUPART_URL, &url, 0) != CURLUE_OK || url == nullptr)
        return std::nullopt;
    const std::unique_ptr<char, LibererTexte> texte(url);
    return std::string(url);
}

bool sur_la_boucle(const Lieu& lieu)
{
    return lieu.hote == "localhost" || lieu.hote == "[::1]" || lieu.hote.rfind("127.", 0) == 0;
}

// To HTTPS always; to plain HTTP only from the loopback to the loopback.
bool redirection_permise(const Lieu& origine, const std::string& cible)
{
    // A target that cannot be parsed is refused, like a forbidden one.
    const auto lieu = lieu_de(cible);
    if (!lieu)
        return false;
    if (egal_sans_casse(lieu->schema, "https"))
        return true;
    return egal_sans_casse(lieu->schema, "http") && egal_sans_casse(origine.schema, "http") && sur_la_boucle(origine) &&
           sur_la_boucle(*lieu);
}

// What the callbacks of one answer fill in.
struct Flux {
    const RecepteurBlocs* recepteur = nullptr;
    const QuestionAnnulation* annule = nullptr;
    long statut = 0;
    std::string raison;
    // The announced body length; empty when the answer gives none or one that cannot be read, and
    // then no length check applies.
    std::optional<std::uint64_t> annonce;
    std::string emplacement; // the Location header
    // Body bytes the receiver has accepted. It is not reset between requests, which is harmless to
    // the total because redirect bodies are never counted.
    std::uint64_t recus = 0;
    bool annule_demande = false;
    bool trop_long = false;
    // What the receiver threw, kept until libcurl has returned.
    std::exception_ptr echec;
    // The idle watch: no data for longer than silence_max ends the download.
    Horloge::duration silence_max{};
    Horloge::time_point derniere_activite = Horloge::now();
    bool silence_trop_long = false;

    // The yes is remembered: once set, the flag stays, and `telecharger` reads it to tell a cancel
    // from other aborts. An empty question means the download cannot be cancelled.
    bool annulation_demandee()
    {
        if (*annule && (*annule)())
            annule_demande = true;
        return annule_demande;
    }
};

// libcurl passes one whole header line per call, not null-terminated. Returning anything other
// than `taille` would abort the transfer.
std::size_t recevoir_entete(char* donnees, std::size_t, std::size_t taille, void* contexte)
{
    auto& flux = *static_cast<Flux*>(contexte);
    flux.derniere_activite = Horloge::now();
    const std::string_view ligne(donnees, taille);
    if (ligne.substr(0, 5) == "HTTP/") {
        // A new answer (an interim 1xx, or the final one): its own headers.
        const auto espace = ligne.find(' ');
        // "HTTP/1.1 404 Not Found" leaves "404 Not Found" here: from_chars stops at the space with
        // 404, and what follows the space becomes the reason. An unreadable status stays 0.
        const std::string_view reste = espace == std::string_view::npos ? "" : ligne.substr(espace + 1);
        long statut = 0;
        std::from_chars(reste.data(), reste.data() + reste.size(), statut);
        const auto espace2 = reste.find(' ');
        flux.statut = statut;
        flux.raison = espace2 == std::string_view::npos ? "" : sans_blancs(reste.substr(espace2 + 1));
        flux.annonce.reset();
        flux.emplacement.clear();
        return taille;
    }
    const auto deux_points = ligne.find(':');
    if (deux_points != std::string_view::npos && egal_sans_casse(ligne.substr(0, deux_points), "Location"))
        flux.emplacement = sans_blancs(ligne.substr(deux_points + 1));
    if (deux_points != std::string_view::npos && egal_sans_casse(ligne.substr(0, deux_points), "Content-Length")) {
        const std::string_view valeur = sans_blancs(ligne.substr(deux_points + 1));
        std::uint64_t annonce = 0;
        const auto [fin, erreur] = std::from_chars(valeur.data(), valeur.data() + valeur.size(), annonce);
        // The whole value must be a number that fits: "12abc" stops before the end and an overflow
        // reports an error, and both leave the length unannounced.
        if (erreur == std::errc{} && fin == valeur.data() + valeur.size() && !valeur.empty())
            flux.annonce = annonce;
    }
    return taille;
}

// Returning 0 makes libcurl end the transfer with a write error; the fields of `flux` then tell
// `telecharger` the real cause.
std::size_t recevoir_corps(char* donnees, std::size_t, std::size_t taille, void* contexte)
{
    auto& flux = *static_cast<Flux*>(contexte);
    flux.derniere_activite = Horloge::now();
    // The body of a failure or of a redirect is never used.
    if (!est_un_succes(flux.statut) || flux.annulation_demandee())
        return 0;
    // Checked before the block is delivered, so the receiver never gets bytes past the announced
    // length: with 10 announced and 8 received, a block of 3 exceeds the 2 left. Subtracting
    // cannot wrap, since `recus` stays at or below the announced length, whereas adding could
    // overflow.
    if (flux.annonce && taille > *flux.annonce - flux.recus) {
        flux.trop_long = true;
        return 0;
    }
    // An exception must not cross libcurl's C frames: it is stored here and rethrown by
    // `telecharger`. The receiver is given 0 as the total when no length was announced.
    try {
        (*flux.recepteur)(std::string_view(donnees, taille), flux.annonce.value_or(0));
    } catch (...) {
        flux.echec = std::current_exception();
        return 0;
    }
    flux.recus += taille;
    return taille;
}

// libcurl calls it at least once a second and whenever bytes move: a cancel
// is seen even while the server is silent.
int surveiller(void* contexte, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& flux = *static_cast<Flux*>(contexte);
    if (flux.annulation_demandee())
        return 1;
    flux.silence_trop_long = Horloge::now() - flux.derniere_activite > flux.silence_max;
    return flux.silence_trop_long ? 1 : 0;
}

curl::ListeEntetes entetes_de(const DemandeTelechargement& demande)
{
    curl::ListeEntetes liste;
    for (const auto& [nom, valeur] : demande.entetes) {
        // A line break in a name or value would start another header, and a null character would
        // cut the line short once passed as a C string.
        if (nom.empty() || nom.find_first_of(":\r\n ") != std::string::npos ||
            valeur.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            throw EchecHttp(EchecHttp::Genre::entree_sortie, "en-tête invalide : " + nom);
        curl::ajouter(liste, nom + ": " + valeur);
    }
    // The body is read to the end of the connection and measured against
    // the announced length (see below): the server must close it.
    curl::ajouter(liste, "Connection: close");
    return liste;
}

// One request to `url`; the answer's status tells the caller what next.
CURLcode demander(CURL* easy, const std::string& url, Flux& flux)
{
    regler(easy, CURLOPT_URL, url.c_str());
    // The same `flux` serves every hop. Without this reset, a connection failing before any status
    // line would be read as the previous hop's redirect.
    flux.statut = 0;
    flux.annonce.reset();
    flux.emplacement.clear();
    flux.derniere_activite = Horloge::now();
    if (flux.annulation_demandee())
        return CURLE_ABORTED_BY_CALLBACK;
    return curl_easy_perform(easy);
}

std::uint64_t telecharger(const DemandeTelechargement& demande, const RecepteurBlocs& recepteur,
                          const QuestionAnnulation& annule)
{
    curl::initialiser();
    // The redirect rule compares every target with this first address, not with the previous hop.
    // libcurl has to be started before its URL parser is used here.
    const auto origine = lieu_de(demande.url);
    if (!origine)
        throw EchecHttp(EchecHttp::Genre::entree_sortie, "adresse invalide : " + demande.url);
    const curl::Easy easy = curl::nouvel_easy();
    CURL* e = easy.get();

    Flux flux;
    flux.recepteur = &recepteur;
    flux.annule = &annule;
    // libcurl keeps pointers to this list and to `erreur` without copying them, so both must last
    // through every request of the loop.
    const auto entetes = entetes_de(demande);
    char erreur[CURL_ERROR_SIZE] = {};

    curl::regler_echange(e, erreur, entetes.get());
    regler(e, CURLOPT_HTTPGET, 1L);
    // HTTP/1.1 only: the length check below needs the server to close the
    // connection after the body.
    regler(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // libcurl stops at the announced length and drops what follows without a
    // word; read to the end instead, so a longer body is seen and refused.
    regler(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
    regler(e, CURLOPT_BUFFERSIZE, static_cast<long>(std::clamp<std::size_t>(demande.bloc_max, 1024, 10 << 20)));
    curl::regler_veille(e, flux, curl::secondes_bornees(demande.delai), &surveiller);
    regler(e, CURLOPT_WRITEFUNCTION, &recevoir_corps);
    regler(e, CURLOPT_WRITEDATA, &flux);
    regler(e, CURLOPT_HEADERFUNCTION, &recevoir_entete);
    regler(e, CURLOPT_HEADERDATA, &flux);

    std::string url = demande.url;
    for (int redirections = 0;; ++redirections) {
        const CURLcode resultat = demander(e, url, flux);
        // The order of these tests matters: a callback that stops the transfer leaves only a
        // generic libcurl code, so the causes noted in `flux` are looked at before `resultat`.
        if (flux.echec)
            std::rethrow_exception(flux.echec);
        if (flux.annule_demande)
            throw TransfertAnnule();
        // Comes before the libcurl code because a redirect with a body ends in a write error, its
        // body being refused. A 3xx without a usable Location, such as 304, is reported as a plain
        // status failure.
        if (flux.statut >= 300 && flux.statut <= 399) {
            const auto cible = flux.emplacement.empty() ? std::nullopt : resoudre(url, flux.emplacement);
            if (!cible)
                throw EchecHttp(EchecHttp::Genre::statut, flux.raison, flux.statut);
            if (redirections == REDIRECTIONS_MAX)
                throw EchecHttp(EchecHttp::Genre::entree_sortie, "trop de redirections",
                                MessageTraduisible{"http.err.redirections", {}});
            if (!redirection_permise(*origine, *cible))
                throw EchecHttp(EchecHttp::Genre::entree_sortie, "redirection refusée vers " + *cible,
                                MessageTraduisible{"http.err.redirection_refusee", {{"cible", *cible}}});
            url = *cible;
            continue;
        }
        // Status 0 means no answer was read; the tests below then explain why.
        if (flux.statut != 0 && !est_un_succes(flux.statut))
            throw EchecHttp(EchecHttp::Genre::statut, flux.raison, flux.statut);
        if (resultat == CURLE_ABORTED_BY_CALLBACK && flux.silence_trop_long) {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(flux.silence_max).count();
            throw EchecHttp(EchecHttp::Genre::delai, "aucune donnée depuis " + std::to_string(ms) + " ms",
                            MessageTraduisible{"http.err.sans_donnees", {{"ms", std::to_string(ms)}}});
        }
        if (flux.trop_long)
            throw EchecHttp(EchecHttp::Genre::entree_sortie,
                            "le serveur envoie plus que les " + std::to_string(*flux.annonce) + " octets annoncés",
                            MessageTraduisible{"http.err.trop_long", {{"annonce", std::to_string(*flux.annonce)}}});
        if (resultat != CURLE_OK)
            throw EchecHttp(curl::genre_de(resultat), erreur[0] != '\0' ? erreur : curl_easy_strerror(resultat));
        // Reached only when libcurl reports success: with the length ignored, a connection closed
        // early looks like a normal end, and only this count shows it, for instance 700 bytes out
        // of 1000.
        if (flux.annonce && flux.recus != *flux.annonce)
            throw EchecHttp(EchecHttp::Genre::entree_sortie,
                            "transfert incomplet : " + std::to_string(flux.recus) + " octets sur " +
                                std::to_string(*flux.annonce),
                            MessageTraduisible{
                                "http.err.incomplet",
                                {{"recus", std::to_string(flux.recus)}, {"annonce", std::to_string(*flux.annonce)}}});
        return flux.recus;
    }
}

} // namespace

Telechargeur telechargeur_curl()
{
    // A plain function with no state of its own: each call builds its handle and its `Flux`, so
    // calls share nothing but libcurl's global start.
    return &telecharger;
}

} // namespace zeltra
