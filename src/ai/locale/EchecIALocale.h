#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>

namespace zeltra
{

// The installation of the local runtime failed; the text is shown to the
// user as the reason ("empreinte inattendue (moteur)").
class EchecIALocale : public ErreurZeltra
{
public:
    explicit EchecIALocale(const std::string& message) : ErreurZeltra(message) {}
};

} // namespace zeltra
