#pragma once

#include "ai/PropositionRappel.h"
#include "ai/ResultatTest.h"
#include "core/record/Temps.h"

#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

// What every AI provider offers. An AI only completes what the built-in
// parser cannot settle, and nothing a provider does may bring the
// application down: problems come back as values, and only a network or
// protocol failure of `analyser_rappel` is thrown, as IAInjoignable.
// Providers hold no mutable state, so one may serve several threads.
class FournisseurIA
{
public:
    FournisseurIA() = default;
    virtual ~FournisseurIA() = default;
    FournisseurIA(const FournisseurIA&) = delete;
    FournisseurIA& operator=(const FournisseurIA&) = delete;

    // A short identifier for the log and test reports; "base" here.
    virtual std::string nom() const { return "base"; }

    // Whether the provider is configured well enough to be asked; never
    // touches the network. False here.
    virtual bool disponible() const { return false; }

    // For a cascade, the member that answered the last request; nothing for a
    // single provider, whose own name then tells who answered.
    virtual std::optional<std::string> dernier_utilise() const { return std::nullopt; }

    // A live check of the configuration. Here it succeeds with the message
    // that no AI is chosen.
    virtual ResultatTest tester_connexion() const;

    // The reminder read in `texte`, or nothing; `maintenant` is the current
    // UTC time when absent. Throws IAInjoignable only. Nothing here.
    virtual std::optional<PropositionRappel> analyser_rappel(std::string_view texte,
                                                             std::optional<Instant> maintenant = std::nullopt) const;
};

} // namespace zeltra
