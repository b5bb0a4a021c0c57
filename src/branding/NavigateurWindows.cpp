#include "branding/LancementNavigateur.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

namespace zeltra
{

// The shell answers at once: a failure is the return value, never `echec`.
bool lancer_navigateur(const std::string& url, std::function<void()> /*echec*/)
{
    const int taille =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.data(), static_cast<int>(url.size()), nullptr, 0);
    if (taille <= 0)
        return false;
    std::wstring large(static_cast<std::size_t>(taille), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url.data(), static_cast<int>(url.size()), large.data(), taille);
    const auto resultat =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", large.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW reports success with a value above 32.
    return resultat > 32;
}

} // namespace zeltra
