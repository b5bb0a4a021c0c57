#pragma once

#include <optional>
#include <string_view>

namespace zeltra
{

// The value of a number written in words, from one to sixty, in French,
// English or Spanish: "une", "a", "vingt-deux", "twenty one", "treinta y
// cinco", "veintitrés". Letter case and accents do not matter; anything else
// is absent.
std::optional<int> nombre_ecrit(std::string_view mots);

} // namespace zeltra
