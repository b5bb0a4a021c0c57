// Prints where the running program finds its tray icon, or nothing.
#include "platform/Icones.h"

#include <cstdio>

int main()
{
    if (const auto chemin = zeltra::chemin_icone())
        std::printf("%s\n", chemin->c_str());
    return 0;
}
