#pragma once

#include "core/record/Temps.h"

#include <string>

namespace zeltra
{

// The instructions every provider sends before the sentence, in French
// whatever the interface language, filled with `maintenant` in the
// machine's local time zone: weekday, date and time, zone name and offset.
std::string consigne(Instant maintenant);

} // namespace zeltra
