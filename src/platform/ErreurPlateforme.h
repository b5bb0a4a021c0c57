#pragma once

#include <stdexcept>

namespace zeltra
{

// A platform service that cannot do what was asked (no home directory, a
// value that cannot be stored safely). File-system failures are reported as
// std::filesystem::filesystem_error instead.
class ErreurPlateforme : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace zeltra
