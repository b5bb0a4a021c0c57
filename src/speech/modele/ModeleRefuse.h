#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>

namespace zeltra
{

// The downloaded model failed a check: its digest, the names of its entries,
// or the directory its extraction should have made. The text is already
// the user-facing message in the current language.
class ModeleRefuse : public ErreurZeltra
{
public:
    explicit ModeleRefuse(const std::string& message) : ErreurZeltra(message) {}
};

} // namespace zeltra
