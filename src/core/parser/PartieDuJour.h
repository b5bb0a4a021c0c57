#pragma once

#include <string_view>

namespace zeltra
{

// The hours the parts of the day stand for, when no clock time is said.
inline constexpr int MATIN = 9, APRES_MIDI = 15, SOIR = 19;

// The hour of the part of the day a text names ("le matin", "afternoons",
// "por la tarde"); the evening's when it names none of the others.
int heure_de_la_partie(std::string_view mots);

} // namespace zeltra
