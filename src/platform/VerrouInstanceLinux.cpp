// Linux (and every system but Windows): the pid file decides, checked with
// signal 0 and the process's command line in /proc.
#include "platform/VerrouInstance.h"

#include "core/texte/TexteUtf8.h"
#include "log/Journal.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace zeltra
{

std::int64_t VerrouInstance::pid_courant()
{
    return ::getpid();
}

bool VerrouInstance::est_zeltra_memo(std::int64_t pid)
{
    if (pid == pid_courant())
        return true;
    std::ifstream flux("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    if (!flux)
        return true; // undecidable: better a shown note than two instances
    std::string octets((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
    if (flux.bad())
        return true;
    for (char& c : octets) {
        if (c == '\0')
            c = ' ';
    }
    std::string ligne = utf8::sans_invalides(octets);
    // Both names sought are ASCII, so ASCII case folding finds them.
    for (char& c : ligne) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (ligne.find_first_not_of(" \t\r\n\v\f") == std::string::npos)
        return false;
    return ligne.find("zeltra-memo") != std::string::npos || ligne.find("pinola") != std::string::npos;
}

std::optional<std::int64_t> VerrouInstance::instance_active()
{
    const auto pid = pid_du_fichier();
    if (!pid)
        return std::nullopt;
    if (*pid > static_cast<std::int64_t>(std::numeric_limits<pid_t>::max()))
        return std::nullopt;
    // Signal 0 delivers nothing. Any failure means no instance of ours, a
    // process of another user included.
    if (::kill(static_cast<pid_t>(*pid), 0) != 0) {
        if (errno == ESRCH)
            journal().info("fichier pid périmé (le pid {} n'existe plus) : ignoré", *pid);
        return std::nullopt;
    }
    if (!est_zeltra_memo(*pid)) {
        journal().info("fichier pid périmé (le pid {} appartient à un autre programme) : ignoré", *pid);
        return std::nullopt;
    }
    return pid;
}

void VerrouInstance::liberer_mutex() noexcept
{
    // No mutex on this system.
}

} // namespace zeltra
