#pragma once

#include "core/errors/ErreurZeltra.h"

#include <filesystem>

namespace zeltra
{

// The database file exists but cannot be used. The file is never touched:
// it may hold data the user can recover.
class BaseIllisible : public ErreurZeltra
{
public:
    BaseIllisible(std::filesystem::path chemin, std::string cause)
        : ErreurZeltra("base de données illisible : " + chemin.string()), chemin_(std::move(chemin)),
          cause_(std::move(cause))
    {
    }
    const std::filesystem::path& chemin() const { return chemin_; }
    const std::string& cause() const { return cause_; }

private:
    std::filesystem::path chemin_;
    std::string cause_;
};

} // namespace zeltra
