/*
 * Answers the zone questions from one localtime_r call each: decalage and zone go through locale
 * and read the extra tm fields that hold offset and name.
 */
#include "core/record/HeureSysteme.h"

namespace zeltra::heure_systeme
{

bool locale(std::time_t t, std::tm& resultat)
{
    return ::localtime_r(&t, &resultat) != nullptr;
}

std::chrono::seconds decalage(std::time_t t)
{
    std::tm local{};
    if (!locale(t, local))
        return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

std::string zone(std::time_t t)
{
    std::tm local{};
    if (!locale(t, local) || local.tm_zone == nullptr)
        return {};
    return local.tm_zone;
}

} // namespace zeltra::heure_systeme
