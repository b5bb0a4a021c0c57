/*
 * Prints the product's name and version on one line, without opening the store, so an unreadable
 * database does not prevent it.
 */
#pragma once

#include "cli/Commande.h"
#include "core/Produit.h"

namespace zeltra
{

class CommandeVersion : public Commande
{
public:
    explicit CommandeVersion(CLI::App& parent) : Commande(parent, "version", t("cli.aide.version")) {}
    bool ouvre_le_store() const override { return false; }
    int executer(Contexte& c) const override
    {
        c.sortie << NOM_PRODUIT << ' ' << VERSION << '\n';
        return 0;
    }
};

} // namespace zeltra
