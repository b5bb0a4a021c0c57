// Windows side of what the log needs from the system. Built with the
// mingw-w64 GCC: type names come mangled as on Linux.
#include "log/SystemeJournal.h"

#include <windows.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zeltra::systeme_journal
{
namespace
{

// The first conversion call only measures and the second fills: "é" is one wide character but two
// bytes. Lengths are passed explicitly, so no terminator is counted. Empty text returns early
// because the API rejects a zero length.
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

// Set during static initialisation, which runs on the main thread before `main` when this is
// linked into the executable; `fil_principal` compares against it.
const DWORD fil_initial = ::GetCurrentThreadId();

std::string demeler(const char* nom)
{
    int statut = 0;
    // The returned buffer comes from malloc, so `std::free` must release it; on failure the
    // mangled name is kept.
    const std::unique_ptr<char, decltype(&std::free)> lisible(abi::__cxa_demangle(nom, nullptr, nullptr, &statut),
                                                              &std::free);
    return statut == 0 && lisible ? std::string(lisible.get()) : std::string(nom);
}

// Thread descriptions came with Windows 10 1607; the mingw headers do not
// declare them, so they are looked up in kernel32 and simply absent before.
using LireDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
using EcrireDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);

// kernel32 stays loaded for the life of the process, so the handle needs no release. A null result
// means the function is absent, and callers must test for it before calling.
template <typename Fonction> Fonction fonction_kernel32(const char* nom)
{
    const HMODULE kernel32 = ::GetModuleHandleW(L"kernel32.dll");
    if (kernel32 == nullptr)
        return nullptr;
    return reinterpret_cast<Fonction>(reinterpret_cast<void*>(::GetProcAddress(kernel32, nom)));
}

} // namespace

std::string nom_type(const std::type_info& type)
{
    return demeler(type.name());
}

// Meaningful only inside a catch block; with no exception being handled, the fallback text is
// returned.
std::string type_echec_courant()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type != nullptr ? demeler(type->name()) : std::string("exception inconnue");
}

std::string runtime()
{
    return "C++ (GCC " __VERSION__ ", mingw-w64 " __MINGW64_VERSION_STR ")";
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
        // When the path does not fit, the call returns the buffer's size, so only a smaller `n`
        // proves the path complete. Otherwise the buffer doubles, from 260 to 520 characters and
        // so on, and the call is repeated.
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
    static const auto lire = fonction_kernel32<LireDescription>("GetThreadDescription");
    PWSTR nom = nullptr;
    if (lire == nullptr || FAILED(lire(::GetCurrentThread(), &nom)) || nom == nullptr)
        return "?";
    // Windows allocates the description for the caller, so it is freed once converted. A thread
    // without a name gives an empty text, shown as "?".
    std::string resultat = utf8(nom);
    ::LocalFree(nom);
    return resultat.empty() ? std::string("?") : resultat;
}

void nommer_fil(std::string_view nom)
{
    static const auto ecrire = fonction_kernel32<EcrireDescription>("SetThreadDescription");
    if (ecrire == nullptr)
        return;
    const std::wstring large(nom.begin(), nom.end());
    ecrire(::GetCurrentThread(), large.c_str());
}

} // namespace zeltra::systeme_journal
