#pragma once

#include <string>

namespace zeltra
{

// What a compatible server's answer outside 2xx means to the user, in the
// connection test's words: a refused key, a wrong address, or the bare code.
std::string texte_refus_http(long statut);

} // namespace zeltra
