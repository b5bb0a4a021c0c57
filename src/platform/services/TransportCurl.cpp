// The platform's HTTP client on libcurl's easy interface: one handle per
// call, so that calls on several threads share nothing. Nothing here logs:
// the headers carry API keys.
#include "platform/services/TransportCurl.h"
#include "platform/http/EchecHttp.h"
#include "platform/services/ReglagesCurl.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string_view>

namespace zeltra
{
namespace
{

using curl::est_un_succes;
using curl::regler;

// An RFC 9110 token: what a method or a header name may be made of.
bool est_un_jeton(std::string_view texte)
{
    constexpr std::string_view ponctuation = "!#$%&'*+-.^_`|~";
    return !texte.empty() && std::all_of(texte.begin(), texte.end(), [&](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               ponctuation.find(c) != std::string_view::npos;
    });
}

// A line break in a value would let it add headers of its own.
bool est_une_valeur(std::string_view texte)
{
    return texte.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The caller's headers in their order, then an empty one for each header
// libcurl would add on its own: an empty "Name:" tells it to leave it out.
curl::ListeEntetes entetes_de(const RequeteHttp& requete)
{
    curl::ListeEntetes liste;
    for (const auto& [nom, valeur] : requete.entetes) {
        // The name only, never the value: it may be a key.
        if (!est_un_jeton(nom) || !est_une_valeur(valeur))
            throw EchecHttp(EchecHttp::Genre::entree_sortie,
                            "en-tête invalide : " + (est_un_jeton(nom) ? nom : std::string("(nom)")));
        // libcurl reads "Name:" with nothing after it as "leave it out";
        // "Name;" is its way of sending an empty value.
        const bool vide = valeur.find_first_not_of(" \t") == std::string::npos;
        curl::ajouter(liste, vide ? nom + ";" : nom + ": " + valeur);
    }
    for (const char* propre : {"Accept", "Expect", "Content-Type"}) {
        const bool donne = std::any_of(requete.entetes.begin(), requete.entetes.end(),
                                       [&](const auto& entete) { return curl::egal_sans_casse(entete.first, propre); });
        if (!donne)
            curl::ajouter(liste, std::string(propre) + ":");
    }
    return liste;
}

using Horloge = std::chrono::steady_clock;

// What the callbacks of one exchange fill in.
struct Reception {
    CURL* easy = nullptr;
    std::size_t octets_max = 0;
    std::string corps;
    std::string raison; // the reason phrase of the last status line
    bool arrete_par_nous = false;
    std::exception_ptr echec;
    // The idle watch: when something last moved, and for how long nothing
    // may.
    Horloge::duration silence_max{};
    Horloge::time_point derniere_activite = Horloge::now();
    curl_off_t envoyes = 0;
    bool silence_trop_long = false;
};

std::size_t recevoir_corps(char* donnees, std::size_t, std::size_t taille, void* contexte)
{
    auto& reception = *static_cast<Reception*>(contexte);
    reception.derniere_activite = Horloge::now();
    try {
        long statut = 0;
        curl_easy_getinfo(reception.easy, CURLINFO_RESPONSE_CODE, &statut);
        // The body of a failure is never used: stop reading it.
        if (!est_un_succes(statut)) {
            reception.arrete_par_nous = true;
            return 0;
        }
        const std::size_t place = reception.octets_max - reception.corps.size();
        if (taille > place) {
            // A short count makes libcurl drop the connection: the rest of
            // the body is never read nor held.
            reception.corps.append(donnees, place);
            reception.arrete_par_nous = true;
            return 0;
        }
        reception.corps.append(donnees, taille);
        return taille;
    } catch (...) {
        reception.echec = std::current_exception();
        return 0;
    }
}

std::size_t recevoir_entete(char* donnees, std::size_t, std::size_t taille, void* contexte)
{
    auto& reception = *static_cast<Reception*>(contexte);
    reception.derniere_activite = Horloge::now();
    try {
        // "HTTP/1.1 404 Not Found": each status line (an interim 1xx, then
        // the final one) replaces the last.
        std::string_view ligne(donnees, taille);
        if (ligne.substr(0, 5) == "HTTP/") {
            const auto apres_version = ligne.find(' ');
            const auto apres_code =
                apres_version == std::string_view::npos ? apres_version : ligne.find(' ', apres_version + 1);
            std::string_view raison = apres_code == std::string_view::npos ? "" : ligne.substr(apres_code + 1);
            while (!raison.empty() && (raison.back() == '\r' || raison.back() == '\n' || raison.back() == ' '))
                raison.remove_suffix(1);
            reception.raison = raison;
        }
        return taille;
    } catch (...) {
        reception.echec = std::current_exception();
        return 0;
    }
}

// libcurl calls it at least once a second while the exchange lasts, and
// each time bytes move. Sending counts as activity as receiving does.
int surveiller(void* contexte, curl_off_t, curl_off_t, curl_off_t, curl_off_t envoyes)
{
    auto& reception = *static_cast<Reception*>(contexte);
    const auto maintenant = Horloge::now();
    if (envoyes != reception.envoyes) {
        reception.envoyes = envoyes;
        reception.derniere_activite = maintenant;
    }
    reception.silence_trop_long = maintenant - reception.derniere_activite > reception.silence_max;
    return reception.silence_trop_long ? 1 : 0;
}

void regler_methode(CURL* easy, const RequeteHttp& requete)
{
    if (!est_un_jeton(requete.methode))
        throw EchecHttp(EchecHttp::Genre::entree_sortie, "méthode invalide");
    if (requete.methode == "GET" && requete.corps.empty()) {
        regler(easy, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (requete.methode == "HEAD") {
        regler(easy, CURLOPT_NOBODY, 1L);
        return;
    }
    // Any other method carries its body as a POST does, with its size given
    // so that an empty or binary body goes out exactly.
    regler(easy, CURLOPT_POST, 1L);
    regler(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requete.corps.size()));
    regler(easy, CURLOPT_POSTFIELDS, requete.corps.data());
    if (requete.methode != "POST")
        regler(easy, CURLOPT_CUSTOMREQUEST, requete.methode.c_str());
}

// The time-out bounds connecting and each wait for data, not the whole
// exchange: a long answer that keeps flowing is not cut. libcurl's own
// low-speed limit does not fit: it averages over a window of several
// seconds, so after a request of a few bytes a silent server is only given
// up on seconds late. An idle watch in the progress callback does it, to
// libcurl's one-second tick. An overall cap of max(4 × delai, delai + 30 s)
// still frees the calling thread from a server that trickles a byte now and
// then.
void regler_delais(CURL* easy, Reception& reception, std::chrono::duration<double> delai)
{
    const double secondes = curl::secondes_bornees(delai);
    curl::regler_veille(easy, reception, secondes, &surveiller);
    regler(easy, CURLOPT_TIMEOUT_MS, std::lround(std::max(4 * secondes, secondes + 30) * 1000));
}

std::string echanger(const RequeteHttp& requete, std::chrono::duration<double> delai)
{
    const curl::Easy easy = curl::nouvel_easy();
    CURL* e = easy.get();

    char erreur[CURL_ERROR_SIZE] = {};
    Reception reception;
    reception.easy = e;
    reception.octets_max = requete.octets_max;
    const curl::ListeEntetes entetes = entetes_de(requete);

    curl::regler_echange(e, erreur, entetes.get());
    regler(e, CURLOPT_URL, requete.url.c_str());
    regler_methode(e, requete);
    regler_delais(e, reception, delai);
    regler(e, CURLOPT_WRITEFUNCTION, &recevoir_corps);
    regler(e, CURLOPT_WRITEDATA, &reception);
    regler(e, CURLOPT_HEADERFUNCTION, &recevoir_entete);
    regler(e, CURLOPT_HEADERDATA, &reception);

    const CURLcode resultat = curl_easy_perform(e);
    if (reception.echec)
        std::rethrow_exception(reception.echec);
    long statut = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &statut);
    // A final status outside 2xx is the failure, whatever became of its body.
    if (statut >= 300)
        throw EchecHttp(EchecHttp::Genre::statut, reception.raison, statut);
    if (resultat == CURLE_ABORTED_BY_CALLBACK && reception.silence_trop_long)
        throw EchecHttp(
            EchecHttp::Genre::delai,
            "no data for " +
                std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(reception.silence_max).count()) +
                " ms");

    if (resultat == CURLE_OK || (resultat == CURLE_WRITE_ERROR && reception.arrete_par_nous)) {
        if (!est_un_succes(statut))
            throw EchecHttp(EchecHttp::Genre::statut, reception.raison, statut);
        return std::move(reception.corps);
    }
    throw EchecHttp(curl::genre_de(resultat), erreur[0] != '\0' ? erreur : curl_easy_strerror(resultat));
}

} // namespace

Transport transport_curl()
{
    return &echanger;
}

} // namespace zeltra
