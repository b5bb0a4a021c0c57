#pragma once

#include "cli/Commande.h"

#include <filesystem>

namespace zeltra
{

// Reads an export file back into the store.
class CommandeImport : public Commande
{
public:
    explicit CommandeImport(CLI::App& parent);
    int executer(Contexte& contexte) const override;

private:
    std::filesystem::path chemin_;
};

} // namespace zeltra
