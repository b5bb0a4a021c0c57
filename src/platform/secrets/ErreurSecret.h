#pragma once

#include "platform/ErreurPlateforme.h"

namespace zeltra
{

// A secret that could not be stored or erased. The message names the secret
// and where it was to go, never its value.
class ErreurSecret : public ErreurPlateforme
{
public:
    using ErreurPlateforme::ErreurPlateforme;
};

} // namespace zeltra
