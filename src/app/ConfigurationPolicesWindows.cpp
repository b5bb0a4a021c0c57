// Windows: the system's font list is read by Qt itself through the system's
// own interfaces, with no configuration to load ahead of it.
#include "app/ConfigurationPolices.h"

namespace zeltra
{

void charger_configuration_polices() noexcept {}

} // namespace zeltra
