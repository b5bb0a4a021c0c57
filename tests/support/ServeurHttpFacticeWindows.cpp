/*
 * Provides the fake server's socket operations on Winsock, handing each SOCKET out as an integer
 * Prise and casting it back on the way in. Set-up creates its sockets through nouvelle, which
 * starts Winsock first, and turns a failure into std::system_error; envoyer and recevoir go
 * through resultat, which gives REESSAYER or ECHEC instead. A listener is made by liee_en_local,
 * then ecouter, then accepter once attendre reports it ready. accepter makes the connection
 * non-blocking, which is what lets envoyer and recevoir return at once.
 */
#include "support/ServeurHttpFacticeSysteme.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>
#include <system_error>

namespace zeltra::test::prises
{
namespace
{

// Reads the thread's last Winsock error, so it must run before another Winsock call can replace
// that value.
[[noreturn]] void echouer(const char* quoi)
{
    throw std::system_error(::WSAGetLastError(), std::system_category(), quoi);
}

// Winsock is started once for the process and left running: curl and other
// servers of the same test use it until exit.
void demarrer()
{
    // The static is initialised once, even with several threads, and keeps the result, so a failed
    // start throws again on each later call. WSAStartup returns its error directly;
    // WSAGetLastError can't be used before it succeeds.
    static const int resultat = [] {
        WSADATA donnees;
        return ::WSAStartup(MAKEWORD(2, 2), &donnees);
    }();
    if (resultat != 0)
        throw std::system_error(resultat, std::system_category(), "WSAStartup");
}

sockaddr_in boucle_locale(int port)
{
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(static_cast<u_short>(port));
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return adresse;
}

SOCKET s(Prise prise)
{
    return static_cast<SOCKET>(prise);
}

// Not inherited by child processes, as SOCK_CLOEXEC does on POSIX.
SOCKET nouvelle(int type, int protocole)
{
    demarrer();
    const SOCKET prise = ::WSASocketW(AF_INET, type, protocole, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (prise == INVALID_SOCKET)
        echouer("socket");
    return prise;
}

SOCKET liee(int type, int protocole, int& port)
{
    const SOCKET prise = nouvelle(type, protocole);
    // Port 0 lets bind pick a free one; getsockname then overwrites adresse with the port really
    // taken.
    sockaddr_in adresse = boucle_locale(0);
    int longueur = sizeof adresse;
    if (::bind(prise, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::getsockname(prise, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0) {
        // closesocket can change the last error, so the code is saved and put back for echouer to
        // report the failed call.
        const int erreur = ::WSAGetLastError();
        ::closesocket(prise);
        ::WSASetLastError(erreur);
        echouer("bind");
    }
    port = ntohs(adresse.sin_port);
    return prise;
}

// Closes `prise` itself before throwing, so a caller must not close it again. On a datagram
// socket, connect only fixes the peer that send will write to.
void connecter(SOCKET prise, int port, const char* quoi)
{
    const sockaddr_in adresse = boucle_locale(port);
    if (::connect(prise, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
        const int erreur = ::WSAGetLastError();
        ::closesocket(prise);
        ::WSASetLastError(erreur);
        echouer(quoi);
    }
}

// Winsock counts in int. A larger size is cut to INT_MAX, and the caller sees a short count as
// with any partial transfer.
int borne(std::size_t taille)
{
    return taille > INT_MAX ? INT_MAX : static_cast<int>(taille);
}

std::ptrdiff_t resultat(int octets)
{
    if (octets != SOCKET_ERROR)
        return octets;
    const int erreur = ::WSAGetLastError();
    return erreur == WSAEWOULDBLOCK || erreur == WSAEINTR ? REESSAYER : ECHEC;
}

} // namespace

Prise liee_en_local(int& port)
{
    return static_cast<Prise>(liee(SOCK_STREAM, IPPROTO_TCP, port));
}

void ecouter(Prise prise, int file)
{
    if (::listen(s(prise), file) != 0)
        echouer("listen");
}

Prise connectee_en_local(int port)
{
    const SOCKET prise = nouvelle(SOCK_STREAM, IPPROTO_TCP);
    connecter(prise, port, "connect");
    return static_cast<Prise>(prise);
}

Prise accepter(Prise ecoute)
{
    // The listening socket is a blocking one, so wait for `prete` from attendre before coming
    // here.
    const SOCKET connexion = ::accept(s(ecoute), nullptr, nullptr);
    if (connexion == INVALID_SOCKET)
        return AUCUNE;
    u_long non_bloquante = 1;
    ::ioctlsocket(connexion, FIONBIO, &non_bloquante);
    ::SetHandleInformation(reinterpret_cast<HANDLE>(connexion), HANDLE_FLAG_INHERIT, 0);
    return static_cast<Prise>(connexion);
}

std::ptrdiff_t envoyer(Prise prise, const char* donnees, std::size_t taille)
{
    return resultat(::send(s(prise), donnees, borne(taille), 0));
}

std::ptrdiff_t recevoir(Prise prise, char* tampon, std::size_t taille)
{
    return resultat(::recv(s(prise), tampon, borne(taille), 0));
}

void fermer_ecriture(Prise prise)
{
    ::shutdown(s(prise), SD_SEND);
}

void fermer(Prise prise)
{
    if (prise != AUCUNE)
        ::closesocket(s(prise));
}

// WSAPoll watches sockets only: the wake-up is a datagram socket that a
// second one, connected to it, sends one byte to.
void creer_reveil(Prise (&reveil)[2])
{
    int port = 0;
    const SOCKET ecoute = liee(SOCK_DGRAM, IPPROTO_UDP, port);
    SOCKET sonnette = INVALID_SOCKET;
    // Until `reveil` is filled, `ecoute` has no other owner and is closed here on failure.
    // connecter has already closed `sonnette` if it was the one to throw.
    try {
        sonnette = nouvelle(SOCK_DGRAM, IPPROTO_UDP);
        connecter(sonnette, port, "connect");
    } catch (...) {
        ::closesocket(ecoute);
        throw;
    }
    reveil[0] = static_cast<Prise>(ecoute);
    reveil[1] = static_cast<Prise>(sonnette);
}

void sonner(Prise sonnette)
{
    ::send(s(sonnette), "x", 1, 0);
}

Attente attendre(Prise reveil, Prise prise, bool ecriture, int delai_ms)
{
    WSAPOLLFD attente[2] = {{s(reveil), POLLRDNORM, 0},
                            {s(prise), static_cast<SHORT>(ecriture ? POLLWRNORM : POLLRDNORM), 0}};
    // With AUCUNE only the first entry is counted, so the invalid socket in the second is not
    // looked at.
    const ULONG nombre = prise == AUCUNE ? 1 : 2;
    const int pret = ::WSAPoll(attente, nombre, delai_ms);
    if (pret == 0)
        return Attente::delai;
    // The wake-up comes first: if both sockets are ready the answer is `reveil`. An error or
    // hang-up on `prise` gives `prete`, and the next send or recv then reports it.
    return pret > 0 && attente[0].revents == 0 ? Attente::prete : Attente::reveil;
}

} // namespace zeltra::test::prises
