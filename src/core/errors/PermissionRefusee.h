#pragma once

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{

// The operation is not allowed on this record (it belongs to its source).
class PermissionRefusee : public ErreurZeltra
{
public:
    using ErreurZeltra::ErreurZeltra;
};

} // namespace zeltra
