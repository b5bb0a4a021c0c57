/*
 * Gives the test server its socket operations on POSIX systems, limited to IPv4 loopback. Setup
 * calls throw a system_error, while transfers report through their return value whether to retry
 * or give up. A pipe serves as the wake bell: attendre polls its read end next to the socket, so
 * one byte written there interrupts waiters on several threads.
 */
#include "support/ServeurHttpFacticeSysteme.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zeltra::test::prises
{
namespace
{

[[noreturn]] void echouer(const char* quoi)
{
    throw std::system_error(errno, std::generic_category(), quoi);
}

sockaddr_in boucle_locale(int port)
{
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_port = htons(static_cast<std::uint16_t>(port));
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return adresse;
}

int descripteur(Prise prise)
{
    return static_cast<int>(prise);
}

} // namespace

Prise liee_en_local(int& port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        echouer("socket");
    // Port 0 lets the kernel choose a free one; getsockname then reads back which it was.
    sockaddr_in adresse = boucle_locale(0);
    socklen_t longueur = sizeof adresse;
    if (::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0) {
        // close may overwrite errno, which echouer reads for its exception, so it is kept across
        // the call.
        const int erreur = errno;
        ::close(s);
        errno = erreur;
        echouer("bind");
    }
    port = ntohs(adresse.sin_port);
    return s;
}

void ecouter(Prise prise, int file)
{
    if (::listen(descripteur(prise), file) != 0)
        echouer("listen");
}

Prise connectee_en_local(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        echouer("socket");
    const sockaddr_in adresse = boucle_locale(port);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) != 0) {
        const int erreur = errno;
        ::close(s);
        errno = erreur;
        echouer("connect");
    }
    return s;
}

Prise accepter(Prise ecoute)
{
    const int connexion = ::accept4(descripteur(ecoute), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    return connexion < 0 ? AUCUNE : connexion;
}

std::ptrdiff_t envoyer(Prise prise, const char* donnees, std::size_t taille)
{
    // MSG_NOSIGNAL turns a write to a departed client into an error instead of a SIGPIPE that
    // would kill the test process.
    const ssize_t ecrits = ::send(descripteur(prise), donnees, taille, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (ecrits >= 0)
        return ecrits;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? REESSAYER : ECHEC;
}

std::ptrdiff_t recevoir(Prise prise, char* tampon, std::size_t taille)
{
    const ssize_t recus = ::recv(descripteur(prise), tampon, taille, MSG_DONTWAIT);
    if (recus >= 0)
        return recus;
    // Nothing to read yet, or a signal in between, is no failure: the caller waits and tries
    // again.
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? REESSAYER : ECHEC;
}

void fermer_ecriture(Prise prise)
{
    ::shutdown(descripteur(prise), SHUT_WR);
}

void fermer(Prise prise)
{
    if (prise != AUCUNE)
        ::close(descripteur(prise));
}

void creer_reveil(Prise (&reveil)[2])
{
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        echouer("pipe2");
    reveil[0] = tube[0];
    reveil[1] = tube[1];
}

void sonner(Prise sonnette)
{
    // The byte is left in the pipe, which keeps the read end readable for every later poll as
    // well.
    [[maybe_unused]] const auto ecrit = ::write(descripteur(sonnette), "x", 1);
}

Attente attendre(Prise reveil, Prise prise, bool ecriture, int delai_ms)
{
    pollfd attente[2] = {{descripteur(reveil), POLLIN, 0},
                         {descripteur(prise), static_cast<short>(ecriture ? POLLOUT : POLLIN), 0}};
    // Without a socket only the bell is watched, which makes the call an interruptible sleep.
    const nfds_t nombre = prise == AUCUNE ? 1 : 2;
    for (;;) {
        const int pret = ::poll(attente, nombre, delai_ms);
        if (pret < 0 && errno == EINTR)
            continue;
        if (pret == 0)
            return Attente::delai;
        // The bell wins when both are ready, and a failed poll counts as the bell, so callers
        // stop. An error or hang-up on the socket counts as ready: the next send or receive
        // reports it.
        return pret > 0 && attente[0].revents == 0 ? Attente::prete : Attente::reveil;
    }
}

} // namespace zeltra::test::prises
