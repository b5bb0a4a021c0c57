#pragma once

#include "cli/Commande.h"

namespace zeltra
{

// Deletes one record for good.
class CommandeSupprimer : public Commande
{
public:
    explicit CommandeSupprimer(CLI::App& parent);
    int executer(Contexte& contexte) const override;

private:
    std::string id_;
};

} // namespace zeltra
