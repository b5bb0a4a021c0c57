// Windows side of what the log needs from the system. Not built yet: the
// Windows platform object is still to be written.
#include "log/SystemeJournal.h"

#include <windows.h>

#include <string>

namespace zeltra::systeme_journal
{
namespace
{

std::string utf8(const std::wstring& texte)
{
    if (texte.empty())
        return {};
    const int taille =
        ::WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0, nullptr, nullptr);
    std::string resultat(static_cast<std::size_t>(taille), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), resultat.data(), taille, nullptr,
                          nullptr);
    return resultat;
}

const DWORD fil_initial = ::GetCurrentThreadId();

} // namespace

std::string nom_type(const std::type_info& type)
{
    // MSVC's names are already readable ("class std::runtime_error").
    return type.name();
}

std::string type_echec_courant()
{
    return "exception inconnue";
}

std::string runtime()
{
    return "C++ (MSVC " + std::to_string(_MSC_FULL_VER) + ")";
}

std::string systeme()
{
    SYSTEM_INFO machine{};
    ::GetNativeSystemInfo(&machine);
    const char* type = machine.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ? "ARM64" : "AMD64";
    return std::string("Windows (") + type + ')';
}

std::optional<std::filesystem::path> programme()
{
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0)
            return std::nullopt;
        if (n < chemin.size()) {
            chemin.resize(n);
            return std::filesystem::path(chemin);
        }
        chemin.resize(chemin.size() * 2);
    }
}

bool fil_principal()
{
    return ::GetCurrentThreadId() == fil_initial;
}

std::string nom_fil()
{
    PWSTR nom = nullptr;
    if (FAILED(::GetThreadDescription(::GetCurrentThread(), &nom)) || nom == nullptr)
        return "?";
    std::string resultat = utf8(nom);
    ::LocalFree(nom);
    return resultat.empty() ? std::string("?") : resultat;
}

void nommer_fil(std::string_view nom)
{
    const std::wstring large(nom.begin(), nom.end());
    ::SetThreadDescription(::GetCurrentThread(), large.c_str());
}

} // namespace zeltra::systeme_journal
