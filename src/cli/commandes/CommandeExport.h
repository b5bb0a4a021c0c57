#pragma once

#include "cli/Commande.h"

#include <filesystem>

namespace zeltra
{

// Writes every record to a JSON file.
class CommandeExport : public Commande
{
public:
    explicit CommandeExport(CLI::App& parent);
    int executer(Contexte& contexte) const override;

private:
    std::filesystem::path chemin_;
};

} // namespace zeltra
