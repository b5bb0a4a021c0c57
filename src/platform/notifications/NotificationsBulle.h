#pragma once

#include "platform/notifications/CreerNotifications.h"
#include "platform/notifications/NotificationsBureau.h"

#include <string>

namespace zeltra
{

// The tray's balloon as the desktop's notifications, where the system has
// nothing else: the title and the text, no choice to make, nothing to
// withdraw (the balloon goes by itself).
class NotificationsBulle final : public NotificationsBureau
{
public:
    explicit NotificationsBulle(BulleTray bulle);

    void montrer(const Avis& avis) override;
    void fermer(const std::string& cle) override;

private:
    BulleTray bulle_;
};

} // namespace zeltra
