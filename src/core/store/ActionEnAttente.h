#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zeltra
{

// A decision taken here on a record owned by an outside source, waiting to be sent to it.
struct ActionEnAttente {
    std::string action_id;
    std::string reminder_id;
    std::string action;
    std::optional<std::int64_t> expected_version;
    std::optional<std::int64_t> seconds;
    std::string created_at;

    bool operator==(const ActionEnAttente&) const = default;
};

} // namespace zeltra
