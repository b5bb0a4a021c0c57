#pragma once

#include <exception>
#include <string>

namespace zeltra
{

// The readable trace of a failure, one line per level: the failure's type
// and message, then each failure nested in it ("  causée par : ...").
// Empty for an empty pointer; never throws.
std::string trace_echec(std::exception_ptr echec) noexcept;

} // namespace zeltra
