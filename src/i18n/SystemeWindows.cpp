#include "i18n/Systeme.h"

#include <windows.h>

#include <string>

namespace zeltra::systeme_i18n
{

std::optional<std::filesystem::path> dossier_programme()
{
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        const DWORD longueur = GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (longueur == 0)
            return std::nullopt;
        if (longueur < chemin.size()) {
            chemin.resize(longueur);
            return std::filesystem::path(chemin).parent_path();
        }
        chemin.resize(chemin.size() * 2);
    }
}

std::optional<std::string> langue_interface()
{
    switch (GetUserDefaultUILanguage() & 0xFF) {
    case 12:
        return "fr";
    case 9:
        return "en";
    case 10:
        return "es";
    default:
        return "";
    }
}

} // namespace zeltra::systeme_i18n
