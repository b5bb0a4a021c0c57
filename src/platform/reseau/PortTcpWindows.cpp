// A non-blocking connect watched by select, so the delay bounds the wait even
// for an address that never answers.
#include "platform/reseau/PortTcp.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

namespace zeltra
{
namespace
{

// Winsock counts its users: each call holds it for its own time.
class Winsock
{
public:
    Winsock() : pret_(::WSAStartup(MAKEWORD(2, 2), &donnees_) == 0) {}
    ~Winsock()
    {
        if (pret_)
            ::WSACleanup();
    }
    Winsock(const Winsock&) = delete;
    Winsock& operator=(const Winsock&) = delete;
    bool pret() const { return pret_; }

private:
    WSADATA donnees_{};
    bool pret_;
};

class Socket
{
public:
    Socket() : socket_(::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT)) {}
    ~Socket()
    {
        if (socket_ != INVALID_SOCKET)
            ::closesocket(socket_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    SOCKET get() const { return socket_; }

private:
    SOCKET socket_;
};

} // namespace

bool port_accepte(const std::string& hote, int port, std::chrono::milliseconds delai)
{
    const Winsock winsock;
    if (!winsock.pret())
        return false;
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = ::htons(static_cast<u_short>(port));
    if (port <= 0 || port > 65535 || ::inet_pton(AF_INET, hote.c_str(), &adresse.sin_addr) != 1)
        return false;
    const Socket socket;
    if (socket.get() == INVALID_SOCKET)
        return false;
    u_long non_bloquant = 1;
    if (::ioctlsocket(socket.get(), FIONBIO, &non_bloquant) != 0)
        return false;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0)
        return true;
    if (::WSAGetLastError() != WSAEWOULDBLOCK)
        return false;

    // A refused connection shows in the exception set, a made one in the
    // write set.
    fd_set ecriture;
    fd_set echec;
    FD_ZERO(&ecriture);
    FD_ZERO(&echec);
    FD_SET(socket.get(), &ecriture);
    FD_SET(socket.get(), &echec);
    const auto ms = std::max<long long>(delai.count(), 0);
    timeval attente{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    if (::select(0, nullptr, &ecriture, &echec, &attente) <= 0 || FD_ISSET(socket.get(), &echec))
        return false;
    int erreur = 0;
    int taille = sizeof erreur;
    return ::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&erreur), &taille) == 0 &&
           erreur == 0;
}

} // namespace zeltra
