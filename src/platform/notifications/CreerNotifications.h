#pragma once

#include "platform/notifications/NotificationsBureau.h"

#include <functional>
#include <memory>
#include <string>

namespace zeltra
{

// The message balloon of the tray icon, where a system has no other
// notifications: title and text; does nothing without an icon.
using BulleTray = std::function<void(const std::string& titre, const std::string& texte)>;

// The desktop's notifications: org.freedesktop.Notifications over the session
// bus on Linux, the tray's balloon on Windows. GUI thread only.
std::unique_ptr<NotificationsBureau> creer_notifications(NotificationsBureau::Reponses reponses, BulleTray bulle);

} // namespace zeltra
