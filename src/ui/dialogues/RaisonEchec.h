#pragma once

#include <exception>
#include <string>

namespace zeltra
{

// Why a download or an exchange failed, as the user reads it: an HTTP
// failure's kind in the language in force, followed by the client's own
// detail as it gave it; any other failure's own text.
std::string raison_echec(const std::exception& echec);

} // namespace zeltra
