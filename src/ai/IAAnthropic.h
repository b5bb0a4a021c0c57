/*
 * Declares the provider that sends sentences to Anthropic's messages API. Settings and transport
 * are set at construction, and the const methods read them from there.
 */
#pragma once

#include "ai/FournisseurIA.h"
#include "platform/http/Transport.h"

#include <chrono>
#include <string>

namespace zeltra
{

// The Anthropic messages API.
class IAAnthropic final : public FournisseurIA
{
public:
    static constexpr const char* URL_PUBLIQUE = "https://api.anthropic.com";
    static constexpr const char* MODELE_PAR_DEFAUT = "claude-opus-5";

    struct Reglages {
        std::string api_key;
        // Stays in force when the configuration names no model.
        std::string model = MODELE_PAR_DEFAUT;
        std::chrono::duration<double> timeout{30.0};
        std::string base_url = URL_PUBLIQUE;
    };

    // Leaving out the transport selects the default one; passing another lets the exchange be
    // replaced.
    explicit IAAnthropic(Reglages reglages, Transport transport = {});

    std::string nom() const override { return "anthropic"; }
    // Looks at the key alone, so true does not mean that the service accepts it.
    bool disponible() const override { return !reglages_.api_key.empty(); }
    ResultatTest tester_connexion() const override;
    std::optional<PropositionRappel> analyser_rappel(std::string_view texte,
                                                     std::optional<Instant> maintenant = std::nullopt) const override;

    // Models that take a low-effort setting rather than thinking at length.
    static bool pensee_adaptative(std::string_view modele);

    // The reference lives as long as the provider, and its `base_url` has lost any trailing
    // slashes.
    const Reglages& reglages() const { return reglages_; }

private:
    Reglages reglages_;
    Transport transport_;
};

} // namespace zeltra
