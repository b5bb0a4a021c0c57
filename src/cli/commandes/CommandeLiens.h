#pragma once

#include "cli/Commande.h"

namespace zeltra
{

// The publisher's and the product's web pages in the interface language.
class CommandeLiens : public Commande
{
public:
    explicit CommandeLiens(CLI::App& parent);
    bool ouvre_le_store() const override { return false; }
    int executer(Contexte& contexte) const override;
};

} // namespace zeltra
