#pragma once

#include "cli/Commande.h"

namespace zeltra
{

// Asks the running note to show or hide itself through the command file.
class CommandeDemande : public Commande
{
public:
    CommandeDemande(CLI::App& parent, const std::string& mot, const std::string& aide)
        : Commande(parent, mot, aide), mot_(mot)
    {
    }
    int executer(Contexte& contexte) const override;

private:
    std::string mot_;
};

} // namespace zeltra
