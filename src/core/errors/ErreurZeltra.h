#pragma once

#include "core/errors/MessageTraduisible.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace zeltra
{

// Base of the system's own failures. what() is the French message the log
// keeps; `traduisible`, when given, is the same message by its key, which the
// place the user reads it translates (see texte_pour_utilisateur).
class ErreurZeltra : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    ErreurZeltra(const std::string& message, MessageTraduisible traduisible)
        : std::runtime_error(message), traduisible_(std::move(traduisible))
    {
    }

    const std::optional<MessageTraduisible>& traduisible() const { return traduisible_; }

private:
    std::optional<MessageTraduisible> traduisible_;
};

} // namespace zeltra
