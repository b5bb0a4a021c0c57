// Windows: a waitable timer set to an absolute moment of the system time,
// which follows the clock when it is set and fires on resume when a suspend
// passed it, and a change notification per folder (it names no file, so
// any write there wakes the owner, who finds nothing new). One thread waits
// on them and on a stop event.
#include "platform/Reveil.h"

#include "log/Journal.h"
#include "platform/ErreurPlateforme.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace zeltra
{

namespace
{

class Poignee
{
public:
    Poignee(HANDLE h, const char* quoi, HANDLE invalide = nullptr) : h_(h), invalide_(invalide)
    {
        if (h_ == invalide_)
            throw ErreurPlateforme(std::string{quoi} + " : erreur " + std::to_string(::GetLastError()));
    }
    ~Poignee() { fermer_(); }
    Poignee(Poignee&& autre) noexcept : h_(autre.h_), invalide_(autre.invalide_) { autre.h_ = autre.invalide_; }
    Poignee(const Poignee&) = delete;
    Poignee& operator=(const Poignee&) = delete;
    Poignee& operator=(Poignee&&) = delete;

    HANDLE h() const { return h_; }

private:
    void fermer_()
    {
        if (h_ == invalide_)
            return;
        // A change notification has its own closing call.
        if (invalide_ == INVALID_HANDLE_VALUE)
            ::FindCloseChangeNotification(h_);
        else
            ::CloseHandle(h_);
    }

    HANDLE h_;
    HANDLE invalide_;
};

} // namespace

struct Reveil::Systeme {
    Systeme(const std::vector<std::filesystem::path>& fichiers, Signal signal_)
        : signal(std::move(signal_)), minuterie(::CreateWaitableTimerW(nullptr, FALSE, nullptr), "minuterie"),
          arret(::CreateEventW(nullptr, TRUE, FALSE, nullptr), "évènement d'arrêt")
    {
        std::set<std::filesystem::path> dossiers;
        for (const auto& fichier : fichiers)
            dossiers.insert(fichier.parent_path());
        for (const auto& dossier : dossiers)
            veilles.emplace_back(::FindFirstChangeNotificationW(dossier.c_str(), FALSE,
                                                                FILE_NOTIFY_CHANGE_FILE_NAME |
                                                                    FILE_NOTIFY_CHANGE_LAST_WRITE |
                                                                    FILE_NOTIFY_CHANGE_SIZE),
                                 "veille de dossier", INVALID_HANDLE_VALUE);
        fil = std::thread([this] { executer_fil("reveil", [this] { attendre(); }); });
    }

    ~Systeme()
    {
        ::SetEvent(arret.h());
        fil.join();
    }

    void armer(Instant moment) const
    {
        // Positive: an absolute system time, in 100 ns since 1601.
        constexpr long long DEPUIS_1601 = 116444736000000000LL;
        const auto centaines = moment.time_since_epoch().count() * 10;
        LARGE_INTEGER quand;
        quand.QuadPart = std::max(centaines + DEPUIS_1601, 1LL);
        ::SetWaitableTimer(minuterie.h(), &quand, 0, nullptr, nullptr, FALSE);
    }

    void attendre()
    {
        std::vector<HANDLE> attentes{arret.h(), minuterie.h()};
        for (const auto& veille : veilles)
            attentes.push_back(veille.h());
        for (;;) {
            const DWORD r =
                ::WaitForMultipleObjects(static_cast<DWORD>(attentes.size()), attentes.data(), FALSE, INFINITE);
            if (r == WAIT_OBJECT_0 || r >= WAIT_OBJECT_0 + attentes.size())
                return;
            if (r == WAIT_OBJECT_0 + 1) {
                signal(CauseReveil::Heure);
                continue;
            }
            ::FindNextChangeNotification(attentes[r - WAIT_OBJECT_0]);
            signal(CauseReveil::Fichier);
        }
    }

    Signal signal;
    Poignee minuterie;
    Poignee arret;
    std::vector<Poignee> veilles;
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
