// Not built yet: the Windows platform object is still to be written.
#include "platform/Programme.h"

#include <windows.h>

#include <string>

namespace zeltra
{

std::optional<std::filesystem::path> dossier_programme()
{
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0)
            return std::nullopt;
        if (n < chemin.size()) {
            chemin.resize(n);
            return std::filesystem::path(chemin).parent_path();
        }
        chemin.resize(chemin.size() * 2);
    }
}

} // namespace zeltra
