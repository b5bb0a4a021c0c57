#pragma once

#include <cstddef>
#include <cstdint>

// What the fake HTTP server asks of the system's sockets, written once on
// POSIX sockets and once on Winsock. Failures to set up throw
// std::system_error; failures while serving are results, as the server only
// gives up on that connection.
namespace zeltra::test::prises
{

// A descriptor on POSIX, a SOCKET on Windows.
using Prise = std::intptr_t;
inline constexpr Prise AUCUNE = -1;

// What envoyer and recevoir give besides a count of bytes.
inline constexpr std::ptrdiff_t REESSAYER = -1; // nothing can move right now
inline constexpr std::ptrdiff_t ECHEC = -2;

// A TCP socket bound to 127.0.0.1 on a port the system picks (written into
// `port`), not yet listening; never inherited by a child process.
Prise liee_en_local(int& port);
// Listens with a queue of `file` connections not yet accepted; 0 leaves the
// system its smallest queue.
void ecouter(Prise prise, int file = 64);
// A blocking connection to 127.0.0.1:`port`.
Prise connectee_en_local(int port);
// A waiting connection, non-blocking, or AUCUNE.
Prise accepter(Prise ecoute);

// Without blocking, and without a signal when the peer has gone. recevoir
// gives 0 once the peer has closed its side.
std::ptrdiff_t envoyer(Prise prise, const char* donnees, std::size_t taille);
std::ptrdiff_t recevoir(Prise prise, char* tampon, std::size_t taille);
void fermer_ecriture(Prise prise);
void fermer(Prise prise);

// The wake-up: [0] is waited on, [1] rung once; after that every wait on it
// returns at once, as nothing ever reads it.
void creer_reveil(Prise (&reveil)[2]);
void sonner(Prise sonnette);

enum class Attente { prete, reveil, delai };

// Waits until `prise` can be read (written, when `ecriture`), the wake-up
// rings, or `delai_ms` has passed (-1: no limit). `prise` may be AUCUNE to
// wait on the wake-up alone. A failed wait counts as the wake-up: the caller
// stops.
Attente attendre(Prise reveil, Prise prise, bool ecriture, int delai_ms);

} // namespace zeltra::test::prises
