#pragma once

#include "core/record/Temps.h"

#include <optional>
#include <string>

namespace zeltra
{

// What the built-in parser read in one sentence.
struct Analyse {
    // The text to remember; empty only when the sentence is blank.
    std::string body;
    // Absent when the sentence names no moment. With a repetition, its first
    // occurrence after now.
    std::optional<Instant> due_at;
    // The repetition's rule (RRULE text without "RRULE:"), as the rules read
    // it; absent for a one-off moment.
    std::optional<std::string> recurrence;

    bool operator==(const Analyse&) const = default;
};

} // namespace zeltra
