#pragma once

#include "platform/http/EchecHttp.h"

#include <curl/curl.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

// What the libcurl transport and the libcurl download share: handles that
// free themselves, libcurl's start, the settings every exchange gets, the
// idle watch and how libcurl's failures are told.
namespace zeltra::curl
{

struct LibererEasy {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct LibererListe {
    void operator()(curl_slist* liste) const { curl_slist_free_all(liste); }
};
using Easy = std::unique_ptr<CURL, LibererEasy>;
using ListeEntetes = std::unique_ptr<curl_slist, LibererListe>;

// curl_global_init is not thread-safe on every build of libcurl: it runs
// once, whichever thread calls first, and is never undone (at exit another
// thread may still be in a call).
void initialiser();

// A new handle, libcurl started first.
Easy nouvel_easy();

template <typename Valeur> void regler(CURL* easy, CURLoption option, Valeur valeur)
{
    const CURLcode resultat = curl_easy_setopt(easy, option, valeur);
    if (resultat != CURLE_OK)
        throw EchecHttp(EchecHttp::Genre::entree_sortie, curl_easy_strerror(resultat));
}

// `ligne` added at the end of `liste`.
void ajouter(ListeEntetes& liste, const std::string& ligne);

// What every exchange gets: libcurl's message written into `erreur`, no
// signals (calls run on any thread), HTTP and HTTPS only, no redirect followed
// by libcurl itself, the server's certificate and name checked, and the
// request's headers.
void regler_echange(CURL* easy, char (&erreur)[CURL_ERROR_SIZE], curl_slist* entetes);

// A time-out in seconds within [1 ms, 1 day]: out-of-range values (negative,
// NaN, centuries) would wrap in a long, and 0 means "no limit" to libcurl.
double secondes_bornees(std::chrono::duration<double> delai);

// Called once connected, just before the request goes: the wait for the
// answer starts here, whatever connecting took.
template <typename Contexte> int connecte(void* contexte, char*, char*, int, int)
{
    static_cast<Contexte*>(contexte)->derniere_activite = std::chrono::steady_clock::now();
    return CURL_PREREQFUNC_OK;
}

// The idle watch: connecting, then each wait for data, may last `secondes`.
// `contexte` holds `derniere_activite` and `silence_max`; `surveiller`, which
// libcurl calls at least once a second and whenever bytes move, ends the
// exchange once nothing has moved for longer than that.
template <typename Contexte>
void regler_veille(CURL* easy, Contexte& contexte, double secondes, curl_xferinfo_callback surveiller)
{
    contexte.silence_max =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(secondes));
    regler(easy, CURLOPT_CONNECTTIMEOUT_MS, std::lround(secondes * 1000));
    regler(easy, CURLOPT_PREREQFUNCTION, &connecte<Contexte>);
    regler(easy, CURLOPT_PREREQDATA, &contexte);
    regler(easy, CURLOPT_XFERINFOFUNCTION, surveiller);
    regler(easy, CURLOPT_XFERINFODATA, &contexte);
    regler(easy, CURLOPT_NOPROGRESS, 0L);
}

bool est_un_succes(long statut);

// ASCII letters without case, as header names and schemes compare.
bool egal_sans_casse(std::string_view a, std::string_view b);

// The kind of failure a libcurl code is for the caller.
EchecHttp::Genre genre_de(CURLcode resultat);

} // namespace zeltra::curl
