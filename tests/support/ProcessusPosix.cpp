/*
 * Runs child processes through fork and turns the way they end into one number. A launched program
 * writes both output streams into a single pipe, which the parent drains to its end before it
 * waits; a forked copy runs a callable instead and is known by its pid until it has been waited
 * for.
 */
#include "support/Processus.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <stdexcept>

namespace zeltra::test
{

ProgrammeTermine executer_programme(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int tube[2];
    // Close-on-exec keeps both ends out of the new program; the dup2 copies below lack the flag
    // and survive execv.
    if (::pipe2(tube, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        const int nul = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::dup2(nul, STDIN_FILENO);
        ::dup2(tube[1], STDOUT_FILENO);
        ::dup2(tube[1], STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(tube[1]);
    std::string texte;
    std::array<char, 512> tampon{};
    for (ssize_t n; (n = ::read(tube[0], tampon.data(), tampon.size())) > 0;)
        texte.append(tampon.data(), static_cast<std::size_t>(n));
    ::close(tube[0]);
    int statut = -1;
    ::waitpid(pid, &statut, 0);
    // A child killed by signal 9 gives 128 + 9 = 137.
    return {WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut), texte};
}

const bool Copie::POSSIBLE = true;

Copie::Copie(const std::function<int()>& corps)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork");
    if (pid == 0) {
        // Stays 1 when corps throws, as no exception may leave the copy.
        int statut = 1;
        try {
            statut = corps();
        } catch (...) {
        }
        ::_exit(statut);
    }
    pid_ = pid;
}

Copie::Copie(Copie&& autre) noexcept : pid_(autre.pid_)
{
    autre.pid_ = -1;
}

Copie::~Copie()
{
    if (pid_ > 0)
        attendre();
}

int Copie::attendre()
{
    int statut = -1;
    ::waitpid(static_cast<pid_t>(pid_), &statut, 0);
    pid_ = -1;
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
}

std::optional<std::size_t> poignees_ouvertes()
{
    // The iterator's own descriptor is counted too, equally in each call, so comparisons hold.
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

} // namespace zeltra::test
