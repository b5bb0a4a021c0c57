#pragma once

#include <string>
#include <string_view>

namespace zeltra
{

// A word as the parser's tables spell it: ASCII lower case, the accented
// Latin letters of French and Spanish without their accent (ñ as n), the
// typographic apostrophe as a straight one. Other characters are kept.
std::string replier(std::string_view texte);

} // namespace zeltra
