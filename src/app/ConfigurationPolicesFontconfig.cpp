// Linux: Qt reads its fonts through fontconfig, whose configuration and
// caches are loaded once per process and shared by every thread.
#include "app/ConfigurationPolices.h"

#include <fontconfig/fontconfig.h>

namespace zeltra
{

void charger_configuration_polices() noexcept
{
    FcInit();
}

} // namespace zeltra
