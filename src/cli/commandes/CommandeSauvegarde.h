#pragma once

#include "cli/Commande.h"

namespace zeltra
{

// A consistent copy of the database in the backups folder, named after the local time.
class CommandeSauvegarde : public Commande
{
public:
    explicit CommandeSauvegarde(CLI::App& parent) : Commande(parent, "sauvegarde", t("cli.aide.sauvegarde")) {}
    int executer(Contexte& contexte) const override;
};

} // namespace zeltra
