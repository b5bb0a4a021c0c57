// Linux: a CLOCK_REALTIME timer descriptor set to an absolute moment, which
// the kernel fires on resume when a suspend passed it and cancels when the
// clock is set, and inotify on the files' folders (a file replaced by a
// rename keeps being seen). One thread polls both and a stop descriptor.
#include "platform/Reveil.h"

#include "log/Journal.h"
#include "platform/ErreurPlateforme.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>

namespace zeltra
{

namespace
{

class Descripteur
{
public:
    explicit Descripteur(int fd, const char* quoi) : fd_(fd)
    {
        if (fd_ < 0)
            throw ErreurPlateforme(std::string{quoi} + " : " + std::strerror(errno));
    }
    ~Descripteur() { ::close(fd_); }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

struct Reveil::Systeme {
    Systeme(const std::vector<std::filesystem::path>& fichiers, Signal signal_)
        : signal(std::move(signal_)),
          minuterie(::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC), "timerfd"),
          veille(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC), "inotify"),
          arret(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC), "eventfd")
    {
        std::map<std::filesystem::path, std::set<std::string>> par_dossier;
        for (const auto& fichier : fichiers)
            par_dossier[fichier.parent_path()].insert(fichier.filename().string());
        for (auto& [dossier, noms] : par_dossier) {
            // Writes, and a file made or moved in; reads and closes are not
            // changes, and a folder's own store opens its files for writing.
            const int w = ::inotify_add_watch(veille.fd(), dossier.c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO);
            if (w < 0)
                throw ErreurPlateforme("inotify " + dossier.string() + " : " + std::strerror(errno));
            noms_.emplace(w, std::move(noms));
        }
        fil = std::thread([this] { executer_fil("reveil", [this] { attendre(); }); });
    }

    ~Systeme()
    {
        const std::uint64_t un = 1;
        [[maybe_unused]] const auto n = ::write(arret.fd(), &un, sizeof un);
        fil.join();
    }

    void armer(Instant moment) const
    {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
        itimerspec quand{};
        // Zero would disarm: a moment that early is long past anyway.
        const auto n = std::max<std::int64_t>(ns, 1);
        quand.it_value.tv_sec = static_cast<time_t>(n / 1'000'000'000);
        quand.it_value.tv_nsec = static_cast<long>(n % 1'000'000'000);
        ::timerfd_settime(minuterie.fd(), TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &quand, nullptr);
    }

    void attendre()
    {
        std::array<pollfd, 3> attentes{pollfd{arret.fd(), POLLIN, 0}, pollfd{minuterie.fd(), POLLIN, 0},
                                       pollfd{veille.fd(), POLLIN, 0}};
        for (;;) {
            if (::poll(attentes.data(), attentes.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (attentes[0].revents != 0)
                return;
            if (attentes[1].revents != 0) {
                std::uint64_t fois = 0;
                // ECANCELED: the clock was set. Either way the owner looks
                // again and arms its next moment, which clears the mark.
                if (::read(minuterie.fd(), &fois, sizeof fois) > 0 || errno == ECANCELED)
                    signal(CauseReveil::Heure);
            }
            if (attentes[2].revents != 0 && lire_veille())
                signal(CauseReveil::Fichier);
        }
    }

    // True when a watched file changed among the events read.
    bool lire_veille() const
    {
        bool change = false;
        alignas(inotify_event) char tampon[4096];
        for (;;) {
            const ssize_t n = ::read(veille.fd(), tampon, sizeof tampon);
            if (n <= 0)
                return change;
            for (ssize_t i = 0; i < n;) {
                const auto* evenement = reinterpret_cast<const inotify_event*>(tampon + i);
                // A full queue lost some events: one of them may be ours.
                if ((evenement->mask & IN_Q_OVERFLOW) != 0)
                    change = true;
                else if (const auto noms = noms_.find(evenement->wd);
                         noms != noms_.end() && evenement->len > 0 && noms->second.contains(evenement->name))
                    change = true;
                i += static_cast<ssize_t>(sizeof(inotify_event) + evenement->len);
            }
        }
    }

    Signal signal;
    Descripteur minuterie;
    Descripteur veille;
    Descripteur arret;
    std::map<int, std::set<std::string>> noms_;
    std::thread fil;
};

Reveil::Reveil(const std::vector<std::filesystem::path>& fichiers, Signal signal)
    : systeme_(std::make_unique<Systeme>(fichiers, std::move(signal)))
{
}

Reveil::~Reveil() = default;

void Reveil::armer(Instant moment)
{
    systeme_->armer(moment);
}

} // namespace zeltra
