// The part of a child process that is the same on every system: what is kept
// of its captured streams and what is told of its end.
#include "platform/processus/ProcessusEnfant.h"

#include <algorithm>

namespace zeltra
{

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
