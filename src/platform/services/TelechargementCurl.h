#pragma once

#include "platform/http/Telechargement.h"

namespace zeltra
{

// The streamed download on libcurl; see Telechargement.h for what it
// promises.
Telechargeur telechargeur_curl();

} // namespace zeltra
