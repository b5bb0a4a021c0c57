#pragma once

#include <chrono>
#include <string_view>

namespace zeltra
{

// Reads a delay such as "2m", "90s", "1h", "10" or "2 heures": every digit
// of the text makes the number, the ending makes the unit (minutes when in doubt).
std::chrono::seconds lire_duree(std::string_view texte);

} // namespace zeltra
