#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zeltra::test
{

// One way the system asks this process to stop, and the signal number the
// application is to see for it.
struct DemandeArret {
    std::string nom;
    int signal;
    // Sends it to this very process; false when the system cannot here.
    std::function<bool()> envoyer;
};

// The requests this system can send; each system has its own source file.
std::vector<DemandeArret> demandes_arret();

} // namespace zeltra::test
