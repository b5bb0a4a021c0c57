// Windows: a named mutex decides; the pid file is only informative. The
// application never opens, probes, signals or ends a process by the pid it
// finds there: after a restart that pid may be any program of the user.
#include "platform/VerrouInstance.h"

#include "log/Journal.h"
#include "platform/TexteWindows.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace zeltra
{

std::int64_t VerrouInstance::pid_courant()
{
    return static_cast<std::int64_t>(::GetCurrentProcessId());
}

bool VerrouInstance::est_zeltra_memo(std::int64_t pid)
{
    return pid == pid_courant();
}

std::optional<std::int64_t> VerrouInstance::instance_active()
{
    if (mutex_ != nullptr)
        return std::nullopt;
    const std::wstring nom = texte_windows::large(NOM_MUTEX);
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, nom.c_str());
    // Read at once: any later call may change it.
    const DWORD erreur = ::GetLastError();
    if (mutex == nullptr) {
        journal().warn("mutex d'instance indisponible (erreur {}) : on continue", erreur);
        return std::nullopt;
    }
    if (erreur == ERREUR_DEJA_EXISTANT) {
        ::CloseHandle(mutex);
        const auto pid = pid_du_fichier();
        return pid ? *pid : -1;
    }
    mutex_ = mutex;
    return std::nullopt;
}

void VerrouInstance::liberer_mutex() noexcept
{
    if (mutex_ == nullptr)
        return;
    HANDLE mutex = static_cast<HANDLE>(mutex_);
    mutex_ = nullptr;
    ::CloseHandle(mutex);
}

} // namespace zeltra
