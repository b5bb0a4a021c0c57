#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeltra
{

// One streamed GET, for files too large to hold in memory.
struct DemandeTelechargement {
    std::string url;
    // Sent in their order, exactly as given.
    std::vector<std::pair<std::string, std::string>> entetes;
    // Bounds connecting and each wait for data; a body that keeps flowing is
    // never cut, however long it takes.
    std::chrono::duration<double> delai{30};
    // The largest block handed over at once.
    std::size_t bloc_max = 262144;
};

// Takes each block of the body as it arrives, with the total the server
// announced (its Content-Length, 0 when it gave none). What it throws ends
// the download and passes on unchanged.
using RecepteurBlocs = std::function<void(std::string_view bloc, std::uint64_t annonce)>;

// Asked before every block, and at least once a second while the server is
// silent: true ends the download at once with TransfertAnnule.
using QuestionAnnulation = std::function<bool()>;

// Downloads `url` and answers the number of body bytes received. Failures:
// EchecHttp (a final status outside 2xx, no connection, a time-out, a body
// longer or shorter than announced, a refused redirect), TransfertAnnule,
// or what the receiver threw. Up to 5 redirects are followed: to HTTPS
// always, to plain HTTP only from a plain HTTP address on the loopback to
// another loopback address (the fake servers of the tests). TLS is always
// verified. Thread-safe.
using Telechargeur =
    std::function<std::uint64_t(const DemandeTelechargement&, const RecepteurBlocs&, const QuestionAnnulation&)>;

// The platform's downloader (libcurl, loaded with the services module).
Telechargeur telechargeur_par_defaut();

} // namespace zeltra
