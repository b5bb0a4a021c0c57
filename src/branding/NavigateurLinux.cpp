#include "branding/LancementNavigateur.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace zeltra
{
namespace
{

// Releases the spawn settings on every path out of lancer_navigateur.
class ReglagesLancement
{
public:
    ReglagesLancement()
    {
        ok_ = posix_spawn_file_actions_init(&actions) == 0;
        if (ok_ && posix_spawnattr_init(&attributs) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            ok_ = false;
        }
    }
    ~ReglagesLancement()
    {
        if (ok_) {
            posix_spawnattr_destroy(&attributs);
            posix_spawn_file_actions_destroy(&actions);
        }
    }
    ReglagesLancement(const ReglagesLancement&) = delete;
    ReglagesLancement& operator=(const ReglagesLancement&) = delete;

    bool ok() const { return ok_; }

    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributs{};

private:
    bool ok_ = false;
};

} // namespace

bool lancer_navigateur(const std::string& url, std::function<void()> echec)
{
    ReglagesLancement reglages;
    if (!reglages.ok())
        return false;

    // The browser may outlive the application: it must not keep its files (the
    // instance lock, the database) open, nor read its terminal, nor die with its
    // process group on Ctrl-C, nor inherit signals it ignores.
    sigset_t aucun;
    sigemptyset(&aucun);
    sigset_t par_defaut;
    sigemptyset(&par_defaut);
    for (const int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM})
        sigaddset(&par_defaut, signal);
    if (posix_spawn_file_actions_addopen(&reglages.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) != 0 ||
        posix_spawn_file_actions_addclosefrom_np(&reglages.actions, STDERR_FILENO + 1) != 0 ||
        posix_spawnattr_setflags(&reglages.attributs,
                                 POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) != 0 ||
        posix_spawnattr_setsigmask(&reglages.attributs, &aucun) != 0 ||
        posix_spawnattr_setsigdefault(&reglages.attributs, &par_defaut) != 0)
        return false;

    // The URL is one argument of its own: no shell ever reads it.
    std::string programme = "xdg-open";
    std::string argument = url;
    char* arguments[] = {programme.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, programme.c_str(), &reglages.actions, &reglages.attributs, arguments, environ) != 0)
        return false;

    // Reap the opener whenever it ends, so it never lingers as a zombie. It
    // exits with a failure when it finds no browser to hand the page to.
    try {
        std::thread([pid, echec = std::move(echec)] {
            int statut = 0;
            int fin = 0;
            while ((fin = waitpid(pid, &statut, 0)) < 0 && errno == EINTR) {
            }
            if (fin == pid && echec && !(WIFEXITED(statut) && WEXITSTATUS(statut) == 0)) {
                try {
                    echec();
                } catch (...) {
                    // Nobody to tell on this thread: the page was not opened either way.
                }
            }
        }).detach();
    } catch (...) {
        // No thread to wait with: the request was still made.
    }
    return true;
}

} // namespace zeltra
