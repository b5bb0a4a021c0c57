#pragma once

#include <string>

namespace zeltra
{

// Hands a checked URL to the system's opener without waiting for it; one source
// file per system, chosen by the build. Returns whether the opener was started.
bool lancer_navigateur(const std::string& url);

} // namespace zeltra
