#pragma once

#include <array>

namespace zeltra
{

// A language the interface speaks: its code and its name written in itself.
struct Langue {
    const char* code;
    const char* nom;
};

// In the order that dialogs list them.
inline constexpr std::array<Langue, 3> LANGUES{{{"fr", "Français"}, {"en", "English"}, {"es", "Español"}}};

// The language used until one is chosen, and the fallback of every lookup.
inline constexpr const char* LANGUE_DEFAUT = "en";

} // namespace zeltra
