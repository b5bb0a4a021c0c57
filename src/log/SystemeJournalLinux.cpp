/*
 * Gathers what the log reports about the running process on Linux: readable type names, runtime
 * and system descriptions, executable path and thread names. `nom_fil` compares two sources, the
 * calling thread's own name and the main thread's name read from /proc and then kept. A lookup
 * that fails yields a fallback value rather than an error.
 */
#include "log/SystemeJournal.h"

#include <cxxabi.h>
#include <gnu/libc-version.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <system_error>

namespace zeltra::systeme_journal
{
namespace
{

// The demangler allocates its result with malloc, hence the `std::free` deleter.
// "St13runtime_error" becomes "std::runtime_error", and a name it refuses is returned unchanged.
std::string demeler(const char* nom)
{
    int statut = 0;
    const std::unique_ptr<char, decltype(&std::free)> lisible(abi::__cxa_demangle(nom, nullptr, nullptr, &statut),
                                                              &std::free);
    return statut == 0 && lisible ? std::string(lisible.get()) : std::string(nom);
}

std::string nom_processus()
{
    // Linux thread names take at most 15 bytes plus the terminator; a smaller buffer would be
    // refused.
    char nom[16] = {};
    // The main thread's name is the process's own; threads start with it.
    if (::pthread_getname_np(::pthread_self(), nom, sizeof nom) != 0)
        return {};
    return nom;
}

// Read once, from the main thread's point of view: a thread showing the same
// name was never given one of its own.
const std::string& nom_initial()
{
    static const std::string nom = [] {
        char texte[16] = {};
        const std::string chemin = "/proc/" + std::to_string(::getpid()) + "/comm";
        if (FILE* fichier = std::fopen(chemin.c_str(), "re")) {
            if (std::fgets(texte, sizeof texte, fichier) == nullptr)
                texte[0] = '\0';
            std::fclose(fichier);
        }
        std::string resultat(texte);
        while (!resultat.empty() && resultat.back() == '\n')
            resultat.pop_back();
        return resultat;
    }();
    return nom;
}

} // namespace

std::string nom_type(const std::type_info& type)
{
    return demeler(type.name());
}

// The C++ runtime knows a current exception only while one is being handled, so call this from a
// catch block.
std::string type_echec_courant()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    return type != nullptr ? demeler(type->name()) : std::string("exception inconnue");
}

std::string runtime()
{
    // Clang is tested first because it defines `__GNUC__` too.
    std::string texte = "C++";
#if defined(__clang__)
    texte += " (Clang " __clang_version__;
#elif defined(__GNUC__)
    texte += " (GCC " __VERSION__;
#else
    texte += " (";
#endif
    texte += ", glibc ";
    texte += ::gnu_get_libc_version();
    texte += ')';
    return texte;
}

std::string systeme()
{
    struct utsname nom {
    };
    if (::uname(&nom) != 0)
        return "Linux";
    return std::string(nom.sysname) + ' ' + nom.release + " (" + nom.machine + ')';
}

std::optional<std::filesystem::path> programme()
{
    std::error_code erreur;
    auto chemin = std::filesystem::read_symlink("/proc/self/exe", erreur);
    if (erreur)
        return std::nullopt;
    return chemin;
}

bool fil_principal()
{
    // On Linux, only the main thread's id equals the process id.
    return ::syscall(SYS_gettid) == ::getpid();
}

std::string nom_fil()
{
    const std::string nom = nom_processus();
    // A worker explicitly given the process's own name also gets "?", as the two cases look alike;
    // the main thread is exempt from the comparison.
    if (nom.empty() || (!fil_principal() && nom == nom_initial()))
        return "?";
    return nom;
}

void nommer_fil(std::string_view nom)
{
    // The kernel keeps 15 bytes; a longer name is refused, so cut it.
    const std::string court(nom.substr(0, 15));
    ::pthread_setname_np(::pthread_self(), court.c_str());
}

} // namespace zeltra::systeme_journal
