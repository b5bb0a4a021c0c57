#pragma once

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{

// An answer whose bytes are not UTF-8 text.
class ReponseIllisible : public ErreurZeltra
{
public:
    ReponseIllisible() : ErreurZeltra("réponse qui n'est pas du texte UTF-8") {}
};

} // namespace zeltra
