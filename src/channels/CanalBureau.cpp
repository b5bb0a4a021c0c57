#include "channels/CanalBureau.h"

namespace zeltra
{

void CanalBureau::notifier(const std::vector<Rappel>& visibles)
{
    const bool reveil = etat_.rappels(visibles);
    const auto a_venir = moteur_ ? moteur_->a_venir() : std::vector<Rappel>{};
    const auto notes = moteur_ ? moteur_->notes() : std::vector<Rappel>{};
    fenetre_.afficher(visibles, a_venir, notes);
    // While visible every refresh maps and raises the note again, so a window
    // covering it loses within a second; keyboard focus is never taken.
    if (reveil)
        fenetre_.raise_for_alert();
    else if (etat_.visible())
        fenetre_.show();
    else
        fenetre_.hide();
}

} // namespace zeltra
