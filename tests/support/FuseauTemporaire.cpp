/*
 * Saves the TZ variable before changing it, so that destruction can restore its old value, or its
 * absence, and reload the zone.
 */
#include "support/FuseauTemporaire.h"

#include "support/Environnement.h"

#include <cstdlib>
#include <ctime>

namespace zeltra::test
{

FuseauTemporaire::FuseauTemporaire(const std::string& tz)
{
    if (const char* actuel = std::getenv("TZ"))
        ancien_ = actuel;
    fixer_fuseau(tz);
}

FuseauTemporaire::~FuseauTemporaire()
{
    if (ancien_)
        definir_variable("TZ", *ancien_);
    else
        retirer_variable("TZ");
    ::tzset();
}

} // namespace zeltra::test
