#pragma once

#include <optional>
#include <string>

namespace zeltra
{

// Why the system keyring cannot keep the keys (no session bus, no Secret
// Service running, a locked default collection, a probe secret not read
// back), or nothing when it can.
std::optional<std::string> refus_du_coffre();

} // namespace zeltra
