// A non-blocking connect watched by poll, so the delay bounds the wait even
// for an address that never answers.
#include "platform/reseau/PortTcp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

namespace zeltra
{
namespace
{

// Owns the descriptor for one attempt, so each early return in port_accepte closes it; copying is
// deleted because two owners would close the same number twice.
class Socket
{
public:
    Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

bool port_accepte(const std::string& hote, int port, std::chrono::milliseconds delai)
{
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    // The cast wraps a port out of range, 65537 becoming 1; the range test just below rejects it
    // before the address is used.
    adresse.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, hote.c_str(), &adresse.sin_addr) != 1)
        return false;
    const Socket socket;
    if (socket.fd() < 0)
        return false;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0)
        return true;
    if (errno != EINPROGRESS)
        return false;

    // A fixed end on the steady clock: a wait restarted after a signal gets only the time left,
    // and a change of the system's date has no effect.
    const auto fin = std::chrono::steady_clock::now() + delai;
    for (;;) {
        // Rounded up, so 0.4 ms left waits 1 ms instead of giving up early.
        const auto reste = std::chrono::ceil<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
        pollfd attente{socket.fd(), POLLOUT, 0};
        // A negative timeout would make poll wait forever; once the end has passed, 0 makes it a
        // single immediate check.
        const int pret = ::poll(&attente, 1, static_cast<int>(std::clamp<std::int64_t>(reste.count(), 0, INT_MAX)));
        if (pret < 0 && errno == EINTR)
            continue;
        if (pret <= 0)
            return false;
        // Writable means the attempt ended; its outcome is the pending error.
        int erreur = 0;
        socklen_t taille = sizeof erreur;
        return ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &erreur, &taille) == 0 && erreur == 0;
    }
}

} // namespace zeltra
