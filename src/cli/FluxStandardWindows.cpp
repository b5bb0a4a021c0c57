#include "cli/FluxStandard.h"

#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>

namespace zeltra
{

void garantir_flux()
{
    for (std::FILE* flux : {stdout, stderr}) {
        // Without a console the C runtime gives the streams no descriptor at all.
        if (::_fileno(flux) < 0)
            std::freopen("NUL", "w", flux);
        // The text is UTF-8 with line feeds, as on every system: the C
        // runtime's text mode would add a carriage return to each line.
        ::_setmode(::_fileno(flux), _O_BINARY);
    }
    // A console shows it as UTF-8, not in its legacy code page.
    ::SetConsoleOutputCP(CP_UTF8);
}

} // namespace zeltra
