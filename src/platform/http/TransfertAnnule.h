#pragma once

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{

// The caller asked a transfer to stop; nothing went wrong.
class TransfertAnnule : public ErreurZeltra
{
public:
    TransfertAnnule() : ErreurZeltra("annulé") {}
};

} // namespace zeltra
