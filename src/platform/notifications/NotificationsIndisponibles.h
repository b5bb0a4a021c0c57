#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>

namespace zeltra
{

// The desktop's notifications cannot be reached here; the message is the
// system's reason (no session bus, no event loop).
class NotificationsIndisponibles : public ErreurZeltra
{
public:
    explicit NotificationsIndisponibles(const std::string& pourquoi) : ErreurZeltra(pourquoi) {}
};

} // namespace zeltra
