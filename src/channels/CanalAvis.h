#pragma once

#include "channels/CanalNotification.h"
#include "platform/notifications/NotificationsBureau.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace zeltra
{

// The desktop notification of each ringing reminder: shown when it starts
// ringing, withdrawn as soon as it stops, whatever stopped it (the note, the
// command line, a synchronisation), at the next refresh.
class CanalAvis : public CanalNotification
{
public:
    static constexpr std::string_view NOM = "notifications";
    // The notification's texts for a reminder, in the current language.
    using Composer = std::function<Avis(const Rappel&)>;

    CanalAvis(NotificationsBureau& bureau, Composer composer);
    ~CanalAvis() override;
    CanalAvis(const CanalAvis&) = delete;
    CanalAvis& operator=(const CanalAvis&) = delete;

    std::string_view nom() const override { return NOM; }
    void notifier(const std::vector<Rappel>& visibles) override;
    // Off withdraws what is shown; on shows again what rings at the next refresh.
    void activer(bool actif);
    bool actif() const { return actif_; }

private:
    void tout_fermer() noexcept;

    NotificationsBureau& bureau_;
    Composer composer_;
    bool actif_ = true;
    std::set<std::string, std::less<>> montres_;
};

} // namespace zeltra
