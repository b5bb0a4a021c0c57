/*
 * Keeps the desktop's notifications equal to the set of ringing reminders by comparing each
 * refresh with montres_, the ids already shown. notifier shows the ids that are new and withdraws
 * those gone. Switching off and destruction both go through tout_fermer, which empties the set.
 */
#include "channels/CanalAvis.h"

#include <utility>

namespace zeltra
{

CanalAvis::CanalAvis(NotificationsBureau& bureau, Composer composer) : bureau_(bureau), composer_(std::move(composer))
{
}

CanalAvis::~CanalAvis()
{
    // A notification left behind would offer actions to a program gone.
    tout_fermer();
}

void CanalAvis::notifier(const std::vector<Rappel>& visibles)
{
    if (!actif_)
        return;
    std::set<std::string, std::less<>> sonnent;
    for (const auto& rappel : visibles) {
        sonnent.insert(rappel.id);
        if (!montres_.contains(rappel.id)) {
            bureau_.montrer(composer_(rappel));
            // Recorded only once montrer has returned, so one that throws is tried again at the
            // next refresh.
            montres_.insert(rappel.id);
        }
    }
    for (auto cle = montres_.begin(); cle != montres_.end();) {
        if (sonnent.contains(*cle)) {
            ++cle;
            continue;
        }
        bureau_.fermer(*cle);
        cle = montres_.erase(cle);
    }
}

void CanalAvis::activer(bool actif)
{
    if (actif_ && !actif)
        tout_fermer();
    actif_ = actif;
}

void CanalAvis::tout_fermer() noexcept
{
    for (const auto& cle : montres_) {
        try {
            bureau_.fermer(cle);
        } catch (...) {
            // Closing is a courtesy: the reminders themselves are safe.
        }
    }
    montres_.clear();
}

} // namespace zeltra
