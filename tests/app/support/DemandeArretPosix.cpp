/*
 * Offers SIGTERM and SIGINT as stop requests, each raised by the process on itself.
 */
#include "app/support/DemandeArret.h"

#include <csignal>

namespace zeltra::test
{

std::vector<DemandeArret> demandes_arret()
{
    return {
        {"SIGTERM", SIGTERM, [] { return std::raise(SIGTERM) == 0; }},
        {"SIGINT", SIGINT, [] { return std::raise(SIGINT) == 0; }},
    };
}

} // namespace zeltra::test
