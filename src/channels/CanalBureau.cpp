#include "channels/CanalBureau.h"

namespace zeltra
{

void CanalBureau::notifier(const std::vector<Rappel>& visibles)
{
    const bool reveil = etat_.rappels(visibles);
    if (moteur_ && (!lus_ || veille_ == nullptr || veille_->a_change())) {
        // Marked unread first: a failed read is tried again at the next refresh.
        lus_ = false;
        a_venir_ = moteur_->a_venir();
        notes_ = moteur_->notes();
        lus_ = true;
    }
    fenetre_.afficher(visibles, a_venir_, notes_);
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
