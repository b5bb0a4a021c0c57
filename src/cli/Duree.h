#pragma once

#include "core/record/Temps.h"

#include <chrono>
#include <string_view>

namespace zeltra
{

// Reads a delay such as "2m", "90s", "1h", "10" or "2 heures": every digit
// of the text makes the number, the ending makes the unit (minutes when in
// doubt). Throws ValeurInvalide for a delay longer than ten thousand years,
// which no start could add without passing the year 9999.
std::chrono::seconds lire_duree(std::string_view texte);

// The moment that delay after `depart`. Throws ValeurInvalide when it would
// fall in the year 10000 or later: a stored due time has a four-digit year.
Instant echeance_dans(std::string_view texte, Instant depart);

} // namespace zeltra
