#pragma once

#include "platform/fichiers/FichiersRobustes.h"

#include <filesystem>
#include <utility>

namespace zeltra
{

// A downloaded file deleted however the step that uses it ends (through the
// retrying delete, which never throws).
class FichierJetable
{
public:
    explicit FichierJetable(std::filesystem::path chemin) : chemin_(std::move(chemin)) {}
    ~FichierJetable() { supprimer(chemin_); }
    FichierJetable(const FichierJetable&) = delete;
    FichierJetable& operator=(const FichierJetable&) = delete;
    const std::filesystem::path& chemin() const { return chemin_; }

private:
    std::filesystem::path chemin_;
};

} // namespace zeltra
