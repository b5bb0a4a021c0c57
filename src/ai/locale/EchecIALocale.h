#pragma once

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{

// The installation of the local runtime failed. what() is the French reason
// the log keeps ("empreinte inattendue (moteur)"); the user reads it by its
// key, in the language in force when it is shown.
class EchecIALocale : public ErreurZeltra
{
public:
    using ErreurZeltra::ErreurZeltra;
};

} // namespace zeltra
