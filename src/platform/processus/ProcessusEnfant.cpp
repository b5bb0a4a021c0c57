// The part of a child process that is the same on every system: its
// lifetime, what is kept of its captured streams and what is told of its end.
// The system's files start, signal, reap and read it.
#include "platform/processus/ProcessusEnfant.h"

#include <algorithm>

namespace zeltra
{

using namespace std::chrono_literals;

ProcessusEnfant::~ProcessusEnfant()
{
    liberer();
}

ProcessusEnfant::ProcessusEnfant(ProcessusEnfant&& autre) noexcept
    : systeme_(std::move(autre.systeme_)), octets_max_(autre.octets_max_), sortie_(std::move(autre.sortie_)),
      erreurs_(std::move(autre.erreurs_)), statut_(autre.statut_)
{
}

ProcessusEnfant& ProcessusEnfant::operator=(ProcessusEnfant&& autre) noexcept
{
    if (this != &autre) {
        liberer();
        systeme_ = std::move(autre.systeme_);
        octets_max_ = autre.octets_max_;
        sortie_ = std::move(autre.sortie_);
        erreurs_ = std::move(autre.erreurs_);
        statut_ = autre.statut_;
    }
    return *this;
}

void ProcessusEnfant::liberer() noexcept
{
    if (!systeme_)
        return;
    if (!statut_) {
        tuer();
        recolter();
    }
    systeme_.reset();
}

bool ProcessusEnfant::en_cours()
{
    return !attendre(0ms);
}

// Once reaped, the child's number may belong to someone else: it is never
// signalled then.
void ProcessusEnfant::terminer()
{
    if (systeme_ && !statut_)
        arreter(false);
}

void ProcessusEnfant::tuer()
{
    if (systeme_ && !statut_)
        arreter(true);
}

bool ProcessusEnfant::attendre(std::chrono::milliseconds delai)
{
    if (!systeme_ || statut_)
        return true;
    // A caller may mean "for ever" with the largest delay: never past the clock's end.
    const auto maintenant = std::chrono::steady_clock::now();
    const auto fin = delai >= std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::time_point::max() - maintenant)
                         ? std::chrono::steady_clock::time_point::max()
                         : maintenant + delai;
    return attendre_jusqu_a(fin);
}

void ProcessusEnfant::recevoir(bool erreurs, const char* octets, std::size_t n)
{
    // Past the cap the bytes are still read, so the child never blocks on a
    // full pipe, but they are dropped.
    std::string& tampon = erreurs ? erreurs_ : sortie_;
    const std::size_t place = octets_max_ > tampon.size() ? octets_max_ - tampon.size() : 0;
    tampon.append(octets, std::min(n, place));
}

std::optional<int> ProcessusEnfant::statut() const
{
    return statut_;
}

const std::string& ProcessusEnfant::sortie() const
{
    return sortie_;
}

const std::string& ProcessusEnfant::erreurs() const
{
    return erreurs_;
}

} // namespace zeltra
