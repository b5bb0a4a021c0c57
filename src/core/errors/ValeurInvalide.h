#pragma once

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{

// A value outside what is allowed (empty body, unknown severity, snooze length...).
class ValeurInvalide : public ErreurZeltra
{
public:
    using ErreurZeltra::ErreurZeltra;
};

} // namespace zeltra
