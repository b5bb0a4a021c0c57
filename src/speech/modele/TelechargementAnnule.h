#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>

namespace zeltra
{

// The user stopped the model download; nothing is left of it. The text is
// already translated, though the dialog closes without showing it.
class TelechargementAnnule : public ErreurZeltra
{
public:
    explicit TelechargementAnnule(const std::string& message) : ErreurZeltra(message) {}
};

} // namespace zeltra
