// Linux (and every system but Windows): the pid file decides, checked with
// signal 0 and the process's command line in /proc.
#include "platform/VerrouInstance.h"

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
namespace
{

// Keeps the well-formed UTF-8 sequences of `octets` and drops every byte
// that does not belong to one.
std::string utf8_valide(const std::string& octets)
{
    std::string resultat;
    resultat.reserve(octets.size());
    std::size_t i = 0;
    while (i < octets.size()) {
        const auto c = static_cast<unsigned char>(octets[i]);
        std::size_t longueur = 0;
        unsigned char min_second = 0x80;
        unsigned char max_second = 0xBF;
        if (c < 0x80)
            longueur = 1;
        else if (c >= 0xC2 && c <= 0xDF)
            longueur = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            longueur = 3;
            min_second = c == 0xE0 ? 0xA0 : 0x80;
            max_second = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            longueur = 4;
            min_second = c == 0xF0 ? 0x90 : 0x80;
            max_second = c == 0xF4 ? 0x8F : 0xBF;
        }
        bool valide = longueur > 0 && i + longueur <= octets.size();
        for (std::size_t k = 1; valide && k < longueur; ++k) {
            const auto suite = static_cast<unsigned char>(octets[i + k]);
            valide = k == 1 ? suite >= min_second && suite <= max_second : suite >= 0x80 && suite <= 0xBF;
        }
        if (valide) {
            resultat.append(octets, i, longueur);
            i += longueur;
        } else {
            ++i;
        }
    }
    return resultat;
}

} // namespace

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
    std::string ligne = utf8_valide(octets);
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
