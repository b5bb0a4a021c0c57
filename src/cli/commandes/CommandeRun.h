#pragma once

#include "cli/Commande.h"

#include <filesystem>

namespace zeltra
{

// Starts the note on the desktop; also taken when no sub-command is given.
class CommandeRun : public Commande
{
public:
    static constexpr const char* NOM_BUREAU = "zeltra-memo-bureau";

    explicit CommandeRun(CLI::App& parent) : Commande(parent, "run", t("cli.aide.run")) {}
    // The note opens it, and reports an unreadable one, itself.
    bool ouvre_le_store() const override { return false; }
    int executer(Contexte& contexte) const override;

    // The note's executable, beside this one.
    static std::filesystem::path bureau();
};

} // namespace zeltra
