/*
 * Defines the same function as CreerSonnerieLinux.cpp, so a program links only one.
 */
#include "platform/son/CreerSonnerie.h"
#include "platform/son/SonnerieWindows.h"

namespace zeltra
{

std::unique_ptr<Sonnerie> creer_sonnerie()
{
    return std::make_unique<SonnerieWindows>();
}

} // namespace zeltra
