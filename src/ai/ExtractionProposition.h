#pragma once

#include "ai/PropositionRappel.h"

#include <optional>
#include <string_view>

namespace zeltra
{

// The reminder a model wrote in its answer, tolerant of prose or a code
// fence around the JSON object: the text from the first "{" to the last
// "}" must be one object with a usable body. Absent otherwise.
std::optional<PropositionRappel> extraire_proposition(std::string_view reponse);

// Whether a text reads as an ISO 8601 date or date-time (calendar date,
// optional time with optional seconds and fraction, optional offset; a
// final Z counts as +00:00), after trimming.
bool iso_8601_lisible(std::string_view texte);

} // namespace zeltra
