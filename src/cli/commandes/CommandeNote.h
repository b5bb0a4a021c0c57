#pragma once

#include "cli/Commande.h"

#include <optional>
#include <vector>

namespace zeltra
{

// Creates a reminder or a note from one sentence.
class CommandeNote : public Commande
{
public:
    explicit CommandeNote(CLI::App& parent);
    int executer(Contexte& contexte) const override;

private:
    std::vector<std::string> mots_;
    std::optional<std::string> dans_;
    std::string niveau_ = "normal";
};

} // namespace zeltra
