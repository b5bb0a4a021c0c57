/*
 * Opens a shared library with dlopen and finds its functions with dlsym. A failed open leaves a
 * null handle and a reason text, which callers check before asking for functions.
 */
#include "platform/bibliotheques/ModuleCharge.h"

#include <dlfcn.h>

namespace zeltra
{

ModuleCharge::ModuleCharge(std::string_view base, int version)
{
    const std::string fichier = "lib" + std::string(base) + ".so." + std::to_string(version);
    poignee_ = ::dlopen(fichier.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (poignee_ == nullptr) {
        // dlerror may answer null, which a std::string cannot be built from; the file name then
        // serves as the reason.
        const char* raison = ::dlerror();
        erreur_ = raison != nullptr ? raison : fichier;
    }
}

ModuleCharge::ModuleCharge(const std::filesystem::path& chemin)
{
    poignee_ = ::dlopen(chemin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (poignee_ == nullptr) {
        const char* raison = ::dlerror();
        erreur_ = raison != nullptr ? raison : chemin.string();
    }
}

void* ModuleCharge::symbole(const char* nom) const
{
    // A null handle must not reach dlsym: glibc reads it as RTLD_DEFAULT and would search the
    // whole program.
    return poignee_ != nullptr ? ::dlsym(poignee_, nom) : nullptr;
}

} // namespace zeltra
