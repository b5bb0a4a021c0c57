#pragma once

#include "cli/Contexte.h"
#include "i18n/Traduction.h"

#include <CLI/App.hpp>

#include <string>

namespace zeltra
{

// One sub-command: it declares its own arguments on the parser and runs
// once parsing chose it.
class Commande
{
public:
    virtual ~Commande() = default;
    Commande(const Commande&) = delete;
    Commande& operator=(const Commande&) = delete;

    bool choisie() const { return app_->parsed(); }
    // Whether the store is opened (and an unreadable one reported) before executer.
    virtual bool ouvre_le_store() const { return true; }
    virtual int executer(Contexte& contexte) const = 0;

protected:
    // The help texts are read in the language in force when the grammar is built.
    Commande(CLI::App& parent, const std::string& nom, const std::string& aide) : app_(parent.add_subcommand(nom, aide))
    {
        app_->group(t("cli.aide.sous_commandes"));
        // Made again now that the parent's option group is copied, so that it
        // lands among the other options.
        app_->set_help_flag("-h,--help", t("cli.aide.aide"));
    }
    CLI::App& app() const { return *app_; }

private:
    CLI::App* app_;
};

} // namespace zeltra
