#pragma once

#include "ai/FournisseurIA.h"

#include <memory>
#include <mutex>
#include <vector>

namespace zeltra
{

// Several providers asked in the user's order: the first proposal wins, a
// failing member never stops the chain.
class IAEnCascade final : public FournisseurIA
{
public:
    // Members that are no AI at all are dropped.
    explicit IAEnCascade(std::vector<std::unique_ptr<FournisseurIA>> fournisseurs);

    std::string nom() const override { return "cascade"; }
    bool disponible() const override;
    std::optional<std::string> dernier_utilise() const override;
    ResultatTest tester_connexion() const override;
    // Throws the last member's IAInjoignable only when nobody proposed.
    std::optional<PropositionRappel> analyser_rappel(std::string_view texte,
                                                     std::optional<Instant> maintenant = std::nullopt) const override;

    const std::vector<std::unique_ptr<FournisseurIA>>& fournisseurs() const { return fournisseurs_; }

private:
    std::vector<std::unique_ptr<FournisseurIA>> fournisseurs_;
    // Which member answered last: written by whichever worker got an answer.
    mutable std::mutex mutex_;
    mutable std::optional<std::string> dernier_;
};

} // namespace zeltra
