#pragma once

#include <chrono>
#include <ctime>
#include <string>

// The system's time zone as the C library knows it; the reentrant calls
// and the zone's fields differ between POSIX and Windows.
namespace zeltra::heure_systeme
{

// The local calendar reading of `t`; false when the system cannot tell it.
bool locale(std::time_t t, std::tm& resultat);

// How far local time is ahead of UTC at `t`, summer time included.
std::chrono::seconds decalage(std::time_t t);

// The zone's short name in force at `t` ("CET", "CEST"), empty when unknown.
std::string zone(std::time_t t);

} // namespace zeltra::heure_systeme
