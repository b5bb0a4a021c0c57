#pragma once

#include "channels/CanalAvis.h"
#include "channels/CanalNotification.h"
#include "channels/CanalSon.h"
#include "platform/notifications/CreerNotifications.h"
#include "platform/notifications/NotificationsBureau.h"
#include "platform/son/Sonnerie.h"

#include <memory>
#include <string_view>

namespace zeltra
{

class Config;

// What reaches the person beside the note when a reminder starts ringing:
// the system's alert sound and a desktop notification, each turned on or
// off by the settings. Nothing is loaded before the first ring.
class Alertes : public CanalNotification
{
public:
    static constexpr std::string_view NOM = "alertes";

    Alertes(NotificationsBureau::Reponses reponses, BulleTray bulle);

    std::string_view nom() const override { return NOM; }
    void notifier(const std::vector<Rappel>& visibles) override;
    // The "alertes" section: at start and at every reload.
    void appliquer(const Config& config);

private:
    Avis composer(const Rappel& rappel) const;

    // The platform's parts go before the channels that speak to them.
    std::unique_ptr<Sonnerie> sonnerie_;
    std::unique_ptr<NotificationsBureau> bureau_;
    CanalSon son_;
    CanalAvis avis_;
};

} // namespace zeltra
