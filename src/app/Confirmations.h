#pragma once

#include "core/record/Rappel.h"

#include <string>
#include <string_view>

namespace zeltra
{

// A body shortened for the status line: 40 characters at most, the last one
// an ellipsis when something was cut.
std::string raccourcir(std::string_view body);

// What the note says after a reminder or a note was created or rewritten.
std::string message_creation(const Rappel& rappel);

} // namespace zeltra
