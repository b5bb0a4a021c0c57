#pragma once

#include <optional>
#include <string>

namespace zeltra
{

// What a provider read in one sentence. The member names are those of the
// JSON the models answer with.
struct PropositionRappel {
    // What is to be done, trimmed; never empty.
    std::string body;
    // The model's title, or empty.
    std::string title;
    // An ISO 8601 date-time exactly as the model wrote it, or nothing.
    std::optional<std::string> due_at;
    // "normal", "important" or "urgent".
    std::string severity = "normal";

    bool operator==(const PropositionRappel&) const = default;
};

} // namespace zeltra
