#pragma once

#include <string>
#include <string_view>

namespace zeltra
{

// A repetition rule (RRULE text) in words in the language in force: "every
// Monday at 09:00", "tous les lundis à 09:00", "todos los lunes a las 09:00".
// The forms people use are said in full; any other rule is said to repeat.
std::string regle_en_mots(std::string_view regle);

} // namespace zeltra
