#pragma once

#include <string>

namespace zeltra
{

// Why the display the toolkit will use cannot be reached.
struct EcranInjoignable {
    // The display asked for; empty when none is set.
    std::string ecran;

    // In French, for the log.
    std::string journal() const;
    // In the current language, for the person who started the program.
    std::string texte() const;
};

} // namespace zeltra
