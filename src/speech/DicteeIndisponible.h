#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>

namespace zeltra
{

// Dictation cannot go on. The text is already the user-facing message in the
// current language; the note shows it after the microphone sign.
class DicteeIndisponible : public ErreurZeltra
{
public:
    explicit DicteeIndisponible(const std::string& message) : ErreurZeltra(message) {}
};

} // namespace zeltra
