#include "platform/notifications/CreerNotifications.h"

#include "platform/notifications/NotificationsDBus.h"

#include <utility>

namespace zeltra
{

std::unique_ptr<NotificationsBureau> creer_notifications(NotificationsBureau::Reponses reponses, BulleTray /*bulle*/)
{
    // On Linux the tray's balloon is itself sent to the notification server:
    // without one, it would not show either.
    return std::make_unique<NotificationsDBus>(std::move(reponses));
}

} // namespace zeltra
