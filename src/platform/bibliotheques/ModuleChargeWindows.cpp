#include "platform/bibliotheques/ModuleCharge.h"

#include "platform/TexteWindows.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace zeltra
{

ModuleCharge::ModuleCharge(std::string_view base, int version)
{
    // The names the MinGW builds give: libportaudio-2.dll, libsndfile-1.dll.
    const std::string fichier = "lib" + std::string(base) + "-" + std::to_string(version) + ".dll";
    // Searched beside the program first, where the installer puts them.
    poignee_ = reinterpret_cast<void*>(::LoadLibraryExA(fichier.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS));
    if (poignee_ == nullptr)
        erreur_ = fichier + " : " + texte_windows::message_systeme(::GetLastError());
}

ModuleCharge::ModuleCharge(const std::filesystem::path& chemin)
{
    // A library given with its folder finds its own dependencies there.
    const DWORD options = chemin.has_parent_path() ? LOAD_WITH_ALTERED_SEARCH_PATH : LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;
    poignee_ = reinterpret_cast<void*>(::LoadLibraryExW(chemin.c_str(), nullptr, options));
    if (poignee_ == nullptr)
        erreur_ = texte_windows::utf8(chemin) + " : " + texte_windows::message_systeme(::GetLastError());
}

void* ModuleCharge::symbole(const char* nom) const
{
    return poignee_ != nullptr ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(poignee_), nom))
                               : nullptr;
}

} // namespace zeltra
