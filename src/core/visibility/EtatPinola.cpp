#include "core/visibility/EtatPinola.h"

#include <algorithm>

namespace zeltra
{

bool EtatPinola::rappels(const std::vector<Rappel>& sonnent)
{
    ids_.clear();
    std::set<Vu> nouveaux_vus;
    for (const auto& r : sonnent) {
        ids_.push_back(r.id);
        nouveaux_vus.emplace(r.id, r.remote_version);
    }
    const bool nouveau =
        std::any_of(nouveaux_vus.begin(), nouveaux_vus.end(), [this](const Vu& vu) { return !vus_.contains(vu); });
    // Replaced whole, so a reminder that leaves the list and rings again is new again.
    vus_ = std::move(nouveaux_vus);

    if (sonnent.empty()) {
        if (etat_ == ALERTE)
            etat_ = NORMAL;
        return false;
    }
    if (etat_ == MASQUE) {
        if (nouveau)
            etat_ = ALERTE;
        return nouveau;
    }
    etat_ = ALERTE;
    return nouveau;
}

} // namespace zeltra
