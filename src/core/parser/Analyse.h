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
    // Absent when the sentence names no moment.
    std::optional<Instant> due_at;

    bool operator==(const Analyse&) const = default;
};

} // namespace zeltra
