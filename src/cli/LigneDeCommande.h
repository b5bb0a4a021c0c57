#pragma once

#include "core/record/Temps.h"

#include <ostream>

namespace zeltra
{

// The program's grammar and the handling every sub-command shares: usage
// errors (status 2), the platform's directories, the unreadable-store
// message (status 4) and any other failure (status 1).
class LigneDeCommande
{
public:
    LigneDeCommande(std::ostream& sortie, std::ostream& erreurs, Horloge horloge = maintenant_utc);
    int executer(int argc, const char* const* argv) const;

private:
    std::ostream& sortie_;
    std::ostream& erreurs_;
    Horloge horloge_;
};

} // namespace zeltra
