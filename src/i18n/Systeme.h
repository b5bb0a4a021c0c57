#pragma once

#include <optional>
#include <string>

// What the localisation needs from the operating system, one source file per
// system (chosen by the build).
namespace zeltra::systeme_i18n
{

// The user's interface language as a candidate code ("fr", "en", "es", or empty
// for any other language) on systems that have such a setting; nothing elsewhere.
std::optional<std::string> langue_interface();

} // namespace zeltra::systeme_i18n
