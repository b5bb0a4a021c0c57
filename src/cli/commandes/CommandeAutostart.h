#pragma once

#include "cli/Commande.h"

namespace zeltra
{

// Switches start at login on or off, or reports it.
class CommandeAutostart : public Commande
{
public:
    explicit CommandeAutostart(CLI::App& parent);
    bool ouvre_le_store() const override { return false; }
    int executer(Contexte& contexte) const override;

private:
    std::string etat_;
};

} // namespace zeltra
