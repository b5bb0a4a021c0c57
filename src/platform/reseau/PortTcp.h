#pragma once

#include <chrono>
#include <string>

namespace zeltra
{

// Whether something on `hote` (an IPv4 address such as "127.0.0.1") accepts a
// TCP connection on `port` within `delai`; the connection is closed at once,
// nothing is sent. False on any failure: a refused connection, the delay
// passed, an address or port that cannot be one. A listener that has not yet
// accepted still counts: the system completes the connection for it.
bool port_accepte(const std::string& hote, int port, std::chrono::milliseconds delai);

} // namespace zeltra
