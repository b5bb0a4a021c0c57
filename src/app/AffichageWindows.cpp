// Windows: an interactive session always has its desktop, and Qt's Windows
// platform does not abort without one; nothing to check before it starts.
#include "app/Affichage.h"

namespace zeltra
{

std::optional<EcranInjoignable> affichage_injoignable(int, char**)
{
    return std::nullopt;
}

} // namespace zeltra
