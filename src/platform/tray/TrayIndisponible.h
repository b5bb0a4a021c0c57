#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>

namespace zeltra
{

// The tray cannot be built here; the message names the kind of failure
// ("ZoneNotificationAbsente", "IconeIllisible", "AffichageAbsent").
class TrayIndisponible : public ErreurZeltra
{
public:
    explicit TrayIndisponible(const std::string& genre) : ErreurZeltra(genre) {}
};

} // namespace zeltra
