/*
 * Decides at each refresh whether to sound, once at most however many reminders ring. sonnants_
 * holds the last sounding and the count for each ringing id. An id that leaves the list is
 * forgotten, so its return counts as new.
 */
#include "channels/CanalSon.h"

#include <set>
#include <utility>

namespace zeltra
{

CanalSon::CanalSon(Sonnerie& sonnerie, Horloge horloge) : sonnerie_(sonnerie), horloge_(std::move(horloge)) {}

void CanalSon::notifier(const std::vector<Rappel>& visibles)
{
    const Instant maintenant = horloge_();
    bool sonner = false;
    std::set<std::string, std::less<>> presents;
    for (const auto& rappel : visibles) {
        presents.insert(rappel.id);
        auto [place, nouveau] = sonnants_.try_emplace(rappel.id, Sonnant{maintenant, 0});
        Sonnant& sonnant = place->second;
        // The first ring counts among the ten, so nine repeats at most follow.
        const bool repeter = !nouveau && rappel.severity == "urgent" && sonnant.fois < FOIS_MAX_URGENT &&
                             maintenant - sonnant.dernier >= INTERVALLE_URGENT;
        if (nouveau || repeter) {
            sonnant.dernier = maintenant;
            ++sonnant.fois;
            sonner = true;
        }
    }
    std::erase_if(sonnants_, [&](const auto& paire) { return !presents.contains(paire.first); });
    if (sonner && actif_)
        sonnerie_.sonner();
}

} // namespace zeltra
