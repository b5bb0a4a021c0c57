#pragma once

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{

// A synchronisation source could not be reached or answered with an error.
// The caller logs the message, keeps the local data and retries at the next
// cycle.
class SourceIndisponible : public ErreurZeltra
{
public:
    using ErreurZeltra::ErreurZeltra;
};

} // namespace zeltra
