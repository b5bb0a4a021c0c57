#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace zeltra
{

inline constexpr std::string_view MODE_AUTO = "auto";
inline constexpr std::string_view MODE_SPLASH = "splash";
inline constexpr std::string_view MODE_OVERRIDE = "overrideredirect";

// Removes the window's decoration and answers the mode applied: "splash" on
// X11 for "auto" and "splash" (the window manager still manages the window, so
// keyboard focus works natively), "overrideredirect" otherwise, including for
// an unknown mode text. Call once, before the window is first shown.
std::string appliquer_sans_decoration(QWidget* fenetre, std::string_view mode = MODE_AUTO);

// Gives the widget the real keyboard focus: first at the native level (an
// undecorated window may not get it from the toolkit alone), then through the
// toolkit. Does nothing while its window is not on the screen. Never fails.
void donner_focus(QWidget* widget, QWidget* fenetre = nullptr) noexcept;

// True when the toolkit draws through X11.
bool est_x11() noexcept;

} // namespace zeltra
