#pragma once

#include "platform/http/Transport.h"
#include "sync/BackendSynchro.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zeltra
{

// Mirrors the alerts of the maker's reminder server (the Core) into the
// store and sends the user's decisions about them back. The Core is the
// authority: its records are only ever changed here, from its answers.
class SynchroZeltraCore final : public BackendSynchro
{
public:
    static constexpr std::string_view SOURCE = "zeltra_core";
    static constexpr std::string_view URL_PAR_DEFAUT = "http://127.0.0.1:18787";
    static constexpr std::string_view HOST_PAR_DEFAUT = "127.0.0.1:8787";
    static constexpr std::string_view ACTEUR = "pinola";
    // Longer answers are cut there, and so fail as unreadable.
    static constexpr std::size_t OCTETS_MAX = 262144;

    struct Reglages {
        // Trailing slashes are dropped.
        std::string url{URL_PAR_DEFAUT};
        // Sent as the Host header; empty leaves the HTTP client's own.
        std::string host{HOST_PAR_DEFAUT};
        // For each request.
        std::chrono::duration<double> delai{10.0};
    };

    // The default settings and the platform's HTTP client.
    SynchroZeltraCore();
    // Without a transport, the platform's HTTP client.
    explicit SynchroZeltraCore(Reglages reglages, Transport transport = {});

    std::string nom() const override { return std::string{SOURCE}; }
    int pull(Storage& storage) override;
    int push(Storage& storage) override;

    const std::string& url() const { return reglages_.url; }
    const std::string& host() const { return reglages_.host; }
    std::string actor() const { return std::string{ACTEUR}; }

private:
    // (200, the JSON of a 2xx answer) or (the error status, {}). Throws
    // SourceIndisponible when nothing usable came back.
    std::pair<long, nlohmann::ordered_json> appel(const std::string& chemin, const char* methode = "GET",
                                                  const nlohmann::ordered_json* corps = nullptr) const;

    Reglages reglages_;
    Transport transport_;
};

} // namespace zeltra
