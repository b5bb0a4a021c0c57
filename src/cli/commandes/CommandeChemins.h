#pragma once

#include "cli/Commande.h"

namespace zeltra
{

// Where the configuration, the data and the log live.
class CommandeChemins : public Commande
{
public:
    explicit CommandeChemins(CLI::App& parent) : Commande(parent, "chemins", t("cli.aide.chemins")) {}
    bool ouvre_le_store() const override { return false; }
    int executer(Contexte& contexte) const override;
};

} // namespace zeltra
