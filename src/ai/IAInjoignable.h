#pragma once

#include "core/errors/ErreurZeltra.h"

#include <string>
#include <string_view>

namespace zeltra
{

// A provider could not be reached or answered outside its protocol. The
// caller logs it and keeps the built-in parser's reading.
class IAInjoignable : public ErreurZeltra
{
public:
    // `genre` names the kind of failure ("timeout", "http 503", ...).
    explicit IAInjoignable(std::string_view genre)
        : ErreurZeltra("IA injoignable : " + std::string(genre)), genre_(genre)
    {
    }

    const std::string& genre() const { return genre_; }

private:
    std::string genre_;
};

} // namespace zeltra
