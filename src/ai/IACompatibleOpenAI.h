#pragma once

#include "ai/FournisseurIA.h"
#include "platform/http/Transport.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zeltra
{

// Any server that speaks the chat-completions protocol: the public service,
// a self-hosted one, or the local runtime.
class IACompatibleOpenAI final : public FournisseurIA
{
public:
    struct Reglages {
        std::string base_url;
        std::string model;
        std::optional<std::string> api_key;
        std::chrono::duration<double> timeout{30.0};
        // A server that cannot work without a key declares itself
        // unavailable without one, so that a cascade moves on.
        bool cle_requise = false;
    };

    // Without a transport, the platform's HTTP client.
    explicit IACompatibleOpenAI(Reglages reglages, Transport transport = {});

    std::string nom() const override { return "openai_compatible"; }
    bool disponible() const override;
    ResultatTest tester_connexion() const override;
    std::optional<PropositionRappel> analyser_rappel(std::string_view texte,
                                                     std::optional<Instant> maintenant = std::nullopt) const override;

    const Reglages& reglages() const { return reglages_; }

private:
    // The bearer header when a key is set, else nothing.
    std::vector<std::pair<std::string, std::string>> autorisation() const;

    Reglages reglages_;
    Transport transport_;
};

} // namespace zeltra
