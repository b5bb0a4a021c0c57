#pragma once

#include "core/parser/Correspondance.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zeltra
{

// A delay read from a match of the delay pattern: how long, and the span of
// text it was read from. Absent when the match does not make a delay (a
// number out of range, a unit the number cannot take); `plafond` is the
// longest delay the caller can store.
struct Delai {
    std::chrono::seconds duree;
    std::size_t debut;
    std::size_t fin;
    // Whole days of a delay said in days or weeks alone, else 0: a clock time
    // said with it is the time on that day ("dans 3 jours à 14h").
    std::int64_t jours = 0;
};

std::optional<Delai> lire_delai(const Correspondance& c, std::string_view texte, std::chrono::seconds plafond);

} // namespace zeltra
