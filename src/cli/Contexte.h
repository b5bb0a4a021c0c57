#pragma once

#include "core/record/Temps.h"

#include <ostream>

namespace zeltra
{

class Plateforme;
class Storage;

// What a command may use: its output streams, the prepared platform, the
// clock and, for the commands that need it, the opened store.
struct Contexte {
    std::ostream& sortie;
    std::ostream& erreurs;
    const Plateforme& plateforme;
    Horloge horloge;
    Storage* store = nullptr;
};

} // namespace zeltra
