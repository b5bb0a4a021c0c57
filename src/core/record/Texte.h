#pragma once

#include <string>
#include <string_view>

namespace zeltra
{

// Trims Unicode white space (ASCII blanks, no-break and typographic spaces,
// line and paragraph separators) from both ends of UTF-8 text.
std::string rogner(std::string_view texte);

} // namespace zeltra
