/*
 * Carries the missing identifier both inside the message, plain and translatable, and on its own
 * for code that catches it.
 */
#pragma once

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{

// No record with that identifier.
class RappelInconnu : public ErreurZeltra
{
public:
    explicit RappelInconnu(const std::string& id)
        : ErreurZeltra("Rappel inconnu : " + id, {"err.rappel_inconnu", {{"id", id}}}), id_(id)
    {
    }
    const std::string& id() const { return id_; }

private:
    std::string id_;
};

} // namespace zeltra
