#pragma once

#include <functional>
#include <string_view>

namespace zeltra
{

// Asks the desktop's default web browser to open `url` and returns at once,
// without waiting for the browser. Returns whether the request could be made;
// false for anything that is not an absolute URL (a scheme, then no control
// character), so a value can never be taken for an option or a local path.
bool ouvrir(std::string_view url) noexcept;

// The same; `echec` is then called, from another thread, if the opener ends
// in failure once it has started (no browser to hand the page to).
bool ouvrir(std::string_view url, std::function<void()> echec) noexcept;

} // namespace zeltra
