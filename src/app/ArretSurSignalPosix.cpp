/*
 * Turns SIGTERM and SIGINT into calls made from the Qt event loop. The handler writes the signal
 * number as one byte into a socket pair, and a notifier on the other end reads it and runs the
 * callback. The handler finds the pair through a file-level variable, which serves one live
 * instance at a time.
 */
#include "app/ArretSurSignal.h"

#include "log/Journal.h"
#include "ui/GardeInterface.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zeltra
{

namespace
{

// The write end, for the handler; -1 when no instance listens.
volatile std::sig_atomic_t ecriture = -1;

extern "C" void sur_signal(int numero)
{
    if (ecriture < 0)
        return;
    const unsigned char octet = static_cast<unsigned char>(numero);
    [[maybe_unused]] const auto ecrit = ::write(ecriture, &octet, 1);
}

} // namespace

struct ArretSurSignal::Interne {
    // The handler writes to index 0; the notifier watches index 1.
    int paire[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notificateur;
    struct sigaction anciens[2] = {};
    bool installes[2] = {false, false};
};

// Every signal here leaves the loop running after the call: `arret` serves all.
ArretSurSignal::ArretSurSignal(std::function<void(int)> arret, std::function<void(int)>)
    : interne_(std::make_unique<Interne>())
{
    auto& i = *interne_;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, i.paire) != 0) {
        journal().warn("signaux : pas de canal interne, arrêt sur signal non géré");
        return;
    }
    i.notificateur = std::make_unique<QSocketNotifier>(i.paire[1], QSocketNotifier::Read);
    QObject::connect(i.notificateur.get(), &QSocketNotifier::activated, [this, arret] {
        unsigned char octet = 0;
        // Empties the pair, with one call per byte; the socket is non-blocking, so the read fails
        // and ends the loop when nothing is left.
        while (::read(interne_->paire[1], &octet, 1) == 1)
            garde([&] { arret(octet); });
    });
    // Set before the handlers go in, so that a signal arriving at once has a descriptor to write
    // to.
    ecriture = i.paire[0];
    struct sigaction action = {};
    action.sa_handler = sur_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    const int signaux[2] = {SIGTERM, SIGINT};
    for (int k = 0; k < 2; ++k) {
        i.installes[k] = ::sigaction(signaux[k], &action, &i.anciens[k]) == 0;
        if (!i.installes[k])
            journal().warn("signal {} : gestionnaire non installé", signaux[k]);
    }
}

ArretSurSignal::~ArretSurSignal()
{
    auto& i = *interne_;
    const int signaux[2] = {SIGTERM, SIGINT};
    // The former handlers come back before the descriptors close, so a later signal does not write
    // to a closed one.
    for (int k = 0; k < 2; ++k)
        if (i.installes[k])
            ::sigaction(signaux[k], &i.anciens[k], nullptr);
    ecriture = -1;
    i.notificateur.reset();
    for (const int fd : i.paire)
        if (fd >= 0)
            ::close(fd);
}

} // namespace zeltra
