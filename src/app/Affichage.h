#pragma once

#include "app/EcranInjoignable.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace zeltra
{

// Asked before the toolkit starts: Qt ends the process with an abort and no
// message when it cannot open its window system, and start at login may run
// before the display is up. Nothing when the display answers, or when only
// the toolkit itself can tell. `argv` may carry Qt's -platform and -display.
std::optional<EcranInjoignable> affichage_injoignable(int argc, char** argv);

// Thrown by Application::run when there is no display; what() is the log's reason.
class AffichageInjoignable : public std::runtime_error
{
public:
    explicit AffichageInjoignable(EcranInjoignable raison)
        : std::runtime_error(raison.journal()), raison_(std::move(raison))
    {
    }
    const EcranInjoignable& raison() const { return raison_; }

private:
    EcranInjoignable raison_;
};

} // namespace zeltra
