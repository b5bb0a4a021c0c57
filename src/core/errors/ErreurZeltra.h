#pragma once

#include <stdexcept>
#include <string>

namespace zeltra
{

// Base of the system's own failures; the message is what the user reads.
class ErreurZeltra : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace zeltra
