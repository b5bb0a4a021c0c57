#pragma once

#include "core/record/Temps.h"

#include <optional>
#include <string_view>

namespace zeltra
{

// A clock time typed in the snooze window ("14:30", "14h30", "14.30", "1430",
// "14", "9:5", or as a sentence says it: "2pm", "half past 3") as the next
// instant showing it on the local wall clock: today, or tomorrow when that is
// not later than `maintenant`. Absent for anything else; never fails.
std::optional<Instant> lire_heure(std::string_view texte, Instant maintenant = maintenant_utc());

} // namespace zeltra
