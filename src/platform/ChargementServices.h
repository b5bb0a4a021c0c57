#pragma once

#include <string>

namespace zeltra
{

// An entry point of the services module, loaded once for the process (next
// to the program, in its installed library folder, or in the build tree).
// Null when the module or the entry point cannot be found; `erreur` then
// says why.
void* point_entree_services(const char* nom, std::string& erreur);

} // namespace zeltra
