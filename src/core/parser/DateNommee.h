#pragma once

#include "core/parser/Correspondance.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace zeltra
{

// A calendar date read from a match of the date pattern (ISO, or a day and a
// month name in either order); the year is absent when not written.
struct DateNommee {
    std::chrono::month mois;
    std::chrono::day jour;
    std::optional<std::chrono::year> annee;
};

std::optional<DateNommee> lire_date(const Correspondance& c, std::string_view texte);

// The month of a name or abbreviation in French, English or Spanish
// ("décembre", "Dec", "diciembre"); 0 when it is none.
unsigned numero_du_mois(std::string_view nom);

} // namespace zeltra
