#pragma once

#include "platform/http/RequeteHttp.h"

#include <chrono>
#include <functional>
#include <string>

namespace zeltra
{

// Performs one exchange and returns the body of a 2xx answer (at most
// `octets_max` bytes of it). Any other outcome throws EchecHttp. The
// time-out applies to connecting and to each wait for data. Redirects are
// not followed: a 3xx is a status failure, so no request is ever sent to a
// host its caller did not name.
using Transport = std::function<std::string(const RequeteHttp&, std::chrono::duration<double> delai)>;

// The platform's HTTP client (libcurl): TLS always verified, proxies taken
// from the environment as libcurl reads them. Thread-safe.
Transport transport_par_defaut();

} // namespace zeltra
