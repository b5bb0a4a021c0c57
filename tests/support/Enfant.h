#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace zeltra::test
{

// A real child process with pipes on its standard input and output; killed
// and reaped on destruction if still there.
class Enfant
{
public:
    explicit Enfant(std::vector<std::string> arguments)
    {
        int entree[2];
        int sortie[2];
        // Close-on-exec keeps the original descriptors out of the child, while the dup2 copies on
        // 0 and 1 stay open. Otherwise the child would hold the write end of its own input and
        // never see it end.
        if (::pipe2(entree, O_CLOEXEC) != 0 || ::pipe2(sortie, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, entree[0], STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions, sortie[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        // Returns the error number instead of setting errno; it is kept so that the clean-up below
        // runs before the throw.
        const int erreur = ::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(entree[0]);
        ::close(sortie[1]);
        entree_ = entree[1];
        sortie_ = sortie[0];
        if (erreur != 0)
            throw std::runtime_error("posix_spawnp " + arguments[0]);
    }
    ~Enfant()
    {
        fermer_entree();
        if (sortie_ >= 0)
            ::close(sortie_);
        if (!attendu_) {
            ::kill(pid_, SIGKILL);
            attendre();
        }
    }
    Enfant(const Enfant&) = delete;
    Enfant& operator=(const Enfant&) = delete;

    pid_t pid() const { return pid_; }

    // One line of its output, without the line feed; empty at its end.
    std::string ligne()
    {
        std::string texte;
        char c = 0;
        // Reads byte by byte so that nothing beyond the line feed is consumed. A blank line also
        // gives an empty string.
        while (::read(sortie_, &c, 1) == 1 && c != '\n')
            texte += c;
        return texte;
    }

    // Writes `texte` on its input, which the child must still hold open (a
    // pipe closed at the other end raises SIGPIPE here); false once ours is closed.
    bool ecrire(const std::string& texte)
    {
        std::size_t ecrits = 0;
        while (entree_ >= 0 && ecrits < texte.size()) {
            const ssize_t n = ::write(entree_, texte.data() + ecrits, texte.size() - ecrits);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            ecrits += static_cast<std::size_t>(n);
        }
        return entree_ >= 0;
    }

    void fermer_entree()
    {
        if (entree_ >= 0)
            ::close(entree_);
        // Makes a second call harmless, such as the destructor's.
        entree_ = -1;
    }

    // Its wait status.
    int attendre()
    {
        if (!attendu_) {
            // A signal may interrupt the wait, which is then resumed.
            while (::waitpid(pid_, &statut_, 0) < 0 && errno == EINTR) {
            }
            attendu_ = true;
        }
        return statut_;
    }

private:
    pid_t pid_ = -1;
    int entree_ = -1;
    int sortie_ = -1;
    bool attendu_ = false;
    int statut_ = 0;
};

} // namespace zeltra::test
