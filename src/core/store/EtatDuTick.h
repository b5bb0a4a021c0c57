#pragma once

#include "core/record/Rappel.h"

#include <vector>

namespace zeltra
{

// The store's answer to the engine's tick.
struct EtatDuTick {
    // Local reminders waiting to ring that may be due; the engine reads each due time exactly.
    std::vector<Rappel> a_examiner;
    // Every record with status "active", in lister order.
    std::vector<Rappel> actifs;
};

} // namespace zeltra
