#pragma once

#include "cli/Commande.h"

namespace zeltra
{

// Marks one record done.
class CommandeTerminer : public Commande
{
public:
    explicit CommandeTerminer(CLI::App& parent);
    int executer(Contexte& contexte) const override;

private:
    std::string id_;
};

} // namespace zeltra
