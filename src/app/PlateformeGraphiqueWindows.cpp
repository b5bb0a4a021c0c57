// Windows: the toolkit has one window system there; nothing to choose.
#include "app/PlateformeGraphique.h"

namespace zeltra
{

void PlateformeGraphique::decider(const Environnement&) {}

} // namespace zeltra
