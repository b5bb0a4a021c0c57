#pragma once

#include "core/errors/ErreurZeltra.h"
#include "i18n/MessageTraduisible.h"

#include <string>
#include <utility>

namespace zeltra
{

// The installation of the local runtime failed. what() is the French reason
// the log keeps ("empreinte inattendue (moteur)"); `message` is what the
// user reads, in the language in force when it is shown.
class EchecIALocale : public ErreurZeltra
{
public:
    EchecIALocale(const std::string& raison, MessageTraduisible message)
        : ErreurZeltra(raison), message_(std::move(message))
    {
    }

    const MessageTraduisible& message() const { return message_; }

private:
    MessageTraduisible message_;
};

} // namespace zeltra
