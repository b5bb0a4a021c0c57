#pragma once

#include "cli/Commande.h"

namespace zeltra
{

// Every record of the store, one aligned line each.
class CommandeListe : public Commande
{
public:
    explicit CommandeListe(CLI::App& parent) : Commande(parent, "liste", t("cli.aide.liste")) {}
    int executer(Contexte& contexte) const override;
};

} // namespace zeltra
