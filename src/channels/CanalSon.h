#pragma once

#include "channels/CanalNotification.h"
#include "core/record/Temps.h"
#include "platform/son/Sonnerie.h"

#include <chrono>
#include <map>
#include <string>
#include <string_view>

namespace zeltra
{

// The alert sound: once when a reminder starts ringing (a new alert, or one
// ringing again after a snooze), and for an urgent one again every minute
// while it rings, ten times at most. Rings that start together sound once.
// A reminder that stops ringing stops its repeats at the next refresh, which
// every action brings at once.
class CanalSon : public CanalNotification
{
public:
    static constexpr std::string_view NOM = "son";
    static constexpr std::chrono::seconds INTERVALLE_URGENT{60};
    static constexpr int FOIS_MAX_URGENT = 10;

    CanalSon(Sonnerie& sonnerie, Horloge horloge);

    std::string_view nom() const override { return NOM; }
    void notifier(const std::vector<Rappel>& visibles) override;
    // Off: rings are still followed, so turning the sound on again does not
    // sound those already ringing.
    void activer(bool actif) { actif_ = actif; }
    bool actif() const { return actif_; }

private:
    struct Sonnant {
        Instant dernier;
        int fois = 0;
    };

    Sonnerie& sonnerie_;
    Horloge horloge_;
    bool actif_ = true;
    std::map<std::string, Sonnant, std::less<>> sonnants_;
};

} // namespace zeltra
