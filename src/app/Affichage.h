#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace zeltra
{

// Asked before the toolkit starts: Qt ends the process with an abort and no
// message when it cannot open its window system, and start at login may run
// before the display is up. Why the display the toolkit will use cannot be
// reached (a French sentence), or nothing when it can, or when only the
// toolkit itself can tell. `argv` may carry Qt's -platform and -display.
std::optional<std::string> affichage_injoignable(int argc, char** argv);

// Thrown by Application::run when there is no display; what() is the reason.
class AffichageInjoignable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace zeltra
