#pragma once

#include <string_view>

namespace zeltra
{

// "win32" on Windows, "linux" on every other system: the key that picks a
// per-system download.
std::string_view cle_systeme();

// What the system's program files end with: ".exe" on Windows, nothing
// elsewhere.
std::string_view suffixe_executable();

} // namespace zeltra
