#pragma once

#include <string>

namespace zeltra
{

// A random version-4 UUID in its 36-character form with hyphens.
std::string uuid4();

// The same UUID's 32 hexadecimal digits, lower case, without hyphens.
std::string uuid4_hex();

} // namespace zeltra
