#pragma once

#include "platform/http/Transport.h"

namespace zeltra
{

// The HTTP client on libcurl; see Transport.h for what it promises.
Transport transport_curl();

} // namespace zeltra
