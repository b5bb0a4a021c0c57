#pragma once

#include "cli/Commande.h"
#include "core/record/Temps.h"

#include <optional>
#include <vector>

namespace zeltra
{

// Creates a reminder or a note from one sentence.
class CommandeNote : public Commande
{
public:
    CommandeNote(CLI::App& parent, Horloge horloge);
    int executer(Contexte& contexte) const override;

private:
    std::vector<std::string> mots_;
    std::optional<Instant> echeance_;
    std::string niveau_ = "normal";
    std::optional<std::string> repete_;
    Horloge horloge_;
};

} // namespace zeltra
