#pragma once

#include <string>

namespace zeltra
{

// The language the user reads, chosen as the note chooses it: the
// configuration's "langue", else the installer's, else the system's. Reads
// the configuration without creating anything; never fails.
std::string langue_utilisateur();

} // namespace zeltra
