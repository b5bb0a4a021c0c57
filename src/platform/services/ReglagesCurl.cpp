#include "platform/services/ReglagesCurl.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace zeltra::curl
{

void initialiser()
{
    static const CURLcode resultat = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (resultat != CURLE_OK)
        throw EchecHttp(EchecHttp::Genre::entree_sortie, curl_easy_strerror(resultat));
}

Easy nouvel_easy()
{
    initialiser();
    Easy easy(curl_easy_init());
    if (!easy)
        throw EchecHttp(EchecHttp::Genre::entree_sortie, "curl_easy_init");
    return easy;
}

void ajouter(ListeEntetes& liste, const std::string& ligne)
{
    curl_slist* tete = curl_slist_append(liste.get(), ligne.c_str());
    if (tete == nullptr)
        throw std::bad_alloc();
    // `tete` heads the same list (its only node when it was empty): let go
    // first so that reset frees nothing.
    (void)liste.release();
    liste.reset(tete);
}

namespace
{

std::string sans_proxy()
{
    // The loopback is this machine: through a proxy, a sentence for the local
    // model would leave it, and the proxy cannot reach our loopback anyway.
    // Setting the option replaces the environment's list, so it is kept.
    std::string liste = "localhost,127.0.0.1,::1";
    for (const char* variable : {"no_proxy", "NO_PROXY"}) {
        const char* valeur = std::getenv(variable);
        if (valeur != nullptr && *valeur != '\0')
            return std::string{valeur} == "*" ? std::string{"*"} : liste + "," + valeur;
    }
    return liste;
}

} // namespace

void regler_echange(CURL* easy, char (&erreur)[CURL_ERROR_SIZE], curl_slist* entetes)
{
    const std::string exclus = sans_proxy();
    regler(easy, CURLOPT_NOPROXY, exclus.c_str());
    regler(easy, CURLOPT_ERRORBUFFER, erreur);
    regler(easy, CURLOPT_NOSIGNAL, 1L);
    regler(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    regler(easy, CURLOPT_FOLLOWLOCATION, 0L);
    regler(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    regler(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    regler(easy, CURLOPT_HTTPHEADER, entetes);
}

double secondes_bornees(std::chrono::duration<double> delai)
{
    return std::isfinite(delai.count()) ? std::clamp(delai.count(), 0.001, 86'400.0) : 86'400.0;
}

bool est_un_succes(long statut)
{
    return statut >= 200 && statut <= 299;
}

bool egal_sans_casse(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
    });
}

EchecHttp::Genre genre_de(CURLcode resultat)
{
    switch (resultat) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return EchecHttp::Genre::injoignable;
    case CURLE_OPERATION_TIMEDOUT:
        return EchecHttp::Genre::delai;
    default:
        return EchecHttp::Genre::entree_sortie;
    }
}

} // namespace zeltra::curl
