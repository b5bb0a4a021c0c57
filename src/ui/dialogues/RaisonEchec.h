#pragma once

#include <exception>
#include <string>

namespace zeltra
{

// Why a download or an exchange failed, as the user reads it, in the
// language in force: an HTTP failure's kind, then its detail (the client's
// own words as it gave them, or ours); the local AI's own failures; any
// other failure's own text.
std::string raison_echec(const std::exception& echec);

} // namespace zeltra
