#include "core/record/HeureSysteme.h"

#include <time.h>

namespace zeltra::heure_systeme
{

bool locale(std::time_t t, std::tm& resultat)
{
    return ::localtime_s(&resultat, &t) == 0;
}

std::chrono::seconds decalage(std::time_t t)
{
    // The C runtime keeps no offset in its tm: the local reading taken back
    // as if it were UTC is ahead of `t` by exactly that offset.
    std::tm local{};
    if (!locale(t, local))
        return std::chrono::seconds{0};
    const std::time_t comme_utc = ::_mkgmtime(&local);
    if (comme_utc == static_cast<std::time_t>(-1))
        return std::chrono::seconds{0};
    return std::chrono::seconds{comme_utc - t};
}

std::string zone(std::time_t t)
{
    std::tm local{};
    if (!locale(t, local))
        return {};
    // The C runtime's own names, read after localtime_s has set them from TZ.
    const char* nom = ::_tzname[local.tm_isdst > 0 ? 1 : 0];
    return nom != nullptr ? std::string(nom) : std::string();
}

} // namespace zeltra::heure_systeme
