#pragma once

#include <string>
#include <vector>

namespace zeltra
{

// XSetInputFocus on the window through a display connection of its own,
// opened and closed around the one request. The X11 client library is loaded
// at run time on first use; once loading has failed it is never tried again
// in this process. True when the request went through.
bool forcer_focus_x11(unsigned long fenetre_x11) noexcept;

enum class EtatXlib { non_chargee, chargee, echec };
EtatXlib etat_xlib() noexcept;

// Forgets the loaded library or the failure, and names the files to try next
// time (for tests; the default tries libX11.so.6, then libX11.so).
void reinitialiser_xlib(std::vector<std::string> bibliotheques);

} // namespace zeltra
