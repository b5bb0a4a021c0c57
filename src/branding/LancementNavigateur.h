#pragma once

#include <functional>
#include <string>

namespace zeltra
{

// Hands a checked URL to the system's opener without waiting for it; one source
// file per system, chosen by the build. Returns whether the opener was started;
// `echec`, when set, is called from another thread if it then fails.
bool lancer_navigateur(const std::string& url, std::function<void()> echec);

} // namespace zeltra
