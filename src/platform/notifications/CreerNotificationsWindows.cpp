#include "platform/notifications/CreerNotifications.h"

#include "platform/notifications/NotificationsBulle.h"

#include <utility>

namespace zeltra
{

std::unique_ptr<NotificationsBureau> creer_notifications(NotificationsBureau::Reponses /*reponses*/, BulleTray bulle)
{
    // The balloon offers no choice: nothing to answer.
    return std::make_unique<NotificationsBulle>(std::move(bulle));
}

} // namespace zeltra
