// POSIX side of a child process: posix_spawn (vfork-like, and it reports a
// failed exec to the parent as an error code), its own process group so a
// shell pipeline can be stopped as one, and non-blocking pipes polled together
// so a child filling both of them never blocks on the one not being read.
#include "platform/processus/ProcessusEnfant.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace zeltra
{
namespace
{

using namespace std::chrono_literals;

void fermer_fd(int& fd) noexcept
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// Owns the spawn attributes and file actions for the time of one spawn.
class Preparation
{
public:
    Preparation()
    {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributs_);
    }
    ~Preparation()
    {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributs_);
    }
    Preparation(const Preparation&) = delete;
    Preparation& operator=(const Preparation&) = delete;

    posix_spawn_file_actions_t* actions() { return &actions_; }
    posix_spawnattr_t* attributs() { return &attributs_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributs_;
};

// Our environment with the caller's variables added or replacing ours.
std::vector<std::string> environnement_de(const std::vector<std::pair<std::string, std::string>>& ajouts)
{
    std::vector<std::string> resultat;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const std::string_view entree(*e);
        const std::string_view nom = entree.substr(0, entree.find('='));
        const bool remplace =
            std::any_of(ajouts.begin(), ajouts.end(), [&](const auto& ajout) { return ajout.first == nom; });
        if (!remplace)
            resultat.emplace_back(entree);
    }
    for (const auto& [nom, valeur] : ajouts)
        resultat.push_back(nom + "=" + valeur);
    return resultat;
}

std::vector<char*> pointeurs(std::vector<std::string>& textes)
{
    std::vector<char*> resultat;
    resultat.reserve(textes.size() + 1);
    for (auto& texte : textes)
        resultat.push_back(texte.data());
    resultat.push_back(nullptr);
    return resultat;
}

int code_de(int statut_attente)
{
    if (WIFEXITED(statut_attente))
        return WEXITSTATUS(statut_attente);
    if (WIFSIGNALED(statut_attente))
        return 128 + WTERMSIG(statut_attente);
    return statut_attente;
}

bool executable(const std::filesystem::path& chemin)
{
    struct stat infos {
    };
    return ::stat(chemin.c_str(), &infos) == 0 && S_ISREG(infos.st_mode) && ::access(chemin.c_str(), X_OK) == 0;
}

} // namespace

struct ProcessusEnfant::Systeme {
    pid_t pid = -1;
    bool groupe = true;
    // Our ends of the captured streams, [0] stdout and [1] stderr; -1 when
    // not captured or once at their end.
    std::array<int, 2> tubes{-1, -1};

    ~Systeme()
    {
        for (int& fd : tubes)
            fermer_fd(fd);
    }
};

void ProcessusEnfant::LibererSysteme::operator()(Systeme* systeme) const noexcept
{
    delete systeme;
}

ProcessusEnfant::ProcessusEnfant(std::vector<std::string> arguments, OptionsProcessus options)
    : systeme_(new Systeme()), octets_max_(options.octets_max)
{
    if (arguments.empty())
        throw ErreurProcessus(std::strerror(EINVAL));
    systeme_->groupe = options.groupe_propre;

    Preparation preparation;
    // The child's ends, closed here once it has its copies.
    std::array<int, 2> ecriture{-1, -1};
    struct Nettoyage {
        std::array<int, 2>& fds;
        ~Nettoyage()
        {
            for (int& fd : fds)
                fermer_fd(fd);
        }
    } nettoyage{ecriture};

    const std::array<bool, 2> captures{options.sortie_capturee, options.erreurs_capturees};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!captures[i]) {
            if (options.sorties_jetees)
                ::posix_spawn_file_actions_addopen(preparation.actions(), static_cast<int>(i) + 1, "/dev/null",
                                                   O_WRONLY, 0);
            continue;
        }
        int tube[2];
        if (::pipe2(tube, O_CLOEXEC) != 0)
            throw ErreurProcessus(std::strerror(errno));
        systeme_->tubes[i] = tube[0];
        ecriture[i] = tube[1];
        // Only our end: the child's must block when the pipe is full.
        ::fcntl(tube[0], F_SETFL, ::fcntl(tube[0], F_GETFL) | O_NONBLOCK);
        ::posix_spawn_file_actions_adddup2(preparation.actions(), tube[1], static_cast<int>(i) + 1);
    }
    ::posix_spawn_file_actions_addopen(preparation.actions(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Descriptors opened by libraries without O_CLOEXEC would leak otherwise.
    ::posix_spawn_file_actions_addclosefrom_np(preparation.actions(), 3);
    if (options.dossier)
        ::posix_spawn_file_actions_addchdir_np(preparation.actions(), options.dossier->c_str());

    short drapeaux = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (options.groupe_propre) {
        drapeaux |= POSIX_SPAWN_SETPGROUP;
        ::posix_spawnattr_setpgroup(preparation.attributs(), 0);
    }
    // A child must not inherit a blocked or ignored signal of ours (SIGPIPE
    // ignored, signals blocked for a signal-handling thread).
    sigset_t aucun;
    sigemptyset(&aucun);
    ::posix_spawnattr_setsigmask(preparation.attributs(), &aucun);
    sigset_t defauts;
    sigemptyset(&defauts);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD})
        sigaddset(&defauts, signal);
    ::posix_spawnattr_setsigdefault(preparation.attributs(), &defauts);
    ::posix_spawnattr_setflags(preparation.attributs(), drapeaux);

    std::vector<char*> argv = pointeurs(arguments);
    std::vector<std::string> variables = environnement_de(options.environnement);
    std::vector<char*> envp = pointeurs(variables);
    const int erreur = ::posix_spawnp(&systeme_->pid, argv[0], preparation.actions(), preparation.attributs(),
                                      argv.data(), envp.data());
    if (erreur != 0)
        throw ErreurProcessus(std::strerror(erreur));
}

ProcessusEnfant ProcessusEnfant::par_le_shell(const std::string& ligne, OptionsProcessus options)
{
    return ProcessusEnfant({"/bin/sh", "-c", ligne}, std::move(options));
}

void ProcessusEnfant::recolter() noexcept
{
    int statut = 0;
    while (::waitpid(systeme_->pid, &statut, 0) < 0 && errno == EINTR) {
    }
    statut_ = code_de(statut);
}

long ProcessusEnfant::identifiant() const
{
    return systeme_ ? static_cast<long>(systeme_->pid) : -1;
}

void ProcessusEnfant::arreter(bool de_force)
{
    ::kill(systeme_->groupe ? -systeme_->pid : systeme_->pid, de_force ? SIGKILL : SIGTERM);
}

bool ProcessusEnfant::attendre_jusqu_a(std::chrono::steady_clock::time_point fin)
{
    auto& tubes = systeme_->tubes;
    char tampon[65536];
    // Reads what is there now; closes a stream at its end.
    const auto lire = [&](std::size_t i) {
        for (;;) {
            const ssize_t n = ::read(tubes[i], tampon, sizeof tampon);
            if (n > 0) {
                recevoir(i == 1, tampon, static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n == 0 || errno != EAGAIN)
                fermer_fd(tubes[i]);
            return;
        }
    };

    // Without a descriptor telling the child's end, its state is checked
    // between short polls; the pause grows while nothing happens.
    auto pause = 1ms;
    for (;;) {
        int statut = 0;
        const pid_t fini = ::waitpid(systeme_->pid, &statut, WNOHANG);
        if (fini == systeme_->pid || (fini < 0 && errno == ECHILD)) {
            statut_ = fini == systeme_->pid ? code_de(statut) : 255;
            // What it wrote before its end is in the pipes; a descendant
            // still holding them open is not waited for.
            for (std::size_t i = 0; i < tubes.size(); ++i) {
                if (tubes[i] >= 0)
                    lire(i);
                fermer_fd(tubes[i]);
            }
            return true;
        }
        const auto reste =
            std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());

        std::array<pollfd, 2> attente{};
        std::array<std::size_t, 2> indices{};
        nfds_t nombre = 0;
        for (std::size_t i = 0; i < tubes.size(); ++i) {
            if (tubes[i] >= 0) {
                attente[nombre] = pollfd{tubes[i], POLLIN, 0};
                indices[nombre++] = i;
            }
        }
        const int pret =
            ::poll(attente.data(), nombre, static_cast<int>(std::max(0ms, std::min(reste, pause)).count()));
        if (pret > 0) {
            for (nfds_t k = 0; k < nombre; ++k) {
                if (attente[k].revents != 0)
                    lire(indices[k]);
            }
        } else {
            pause = std::min(pause * 2, 20ms);
        }
        // Out of time, but what was there has been read.
        if (reste <= 0ms)
            return false;
    }
}

std::optional<std::filesystem::path> chercher_programme(std::string_view nom)
{
    if (nom.empty())
        return std::nullopt;
    if (nom.find('/') != std::string_view::npos) {
        if (executable(std::filesystem::path(nom)))
            return std::filesystem::path(nom);
        return std::nullopt;
    }
    const char* variable = std::getenv("PATH");
    // The shell's own default when PATH is not set at all.
    const std::string_view chemins = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t debut = 0;
    for (;;) {
        const std::size_t fin = std::min(chemins.find(':', debut), chemins.size());
        const std::string_view dossier = chemins.substr(debut, fin - debut);
        // An empty entry is the current folder.
        const std::filesystem::path candidat = std::filesystem::path(dossier.empty() ? "." : dossier) / nom;
        if (executable(candidat))
            return candidat;
        if (fin == chemins.size())
            return std::nullopt;
        debut = fin + 1;
    }
}

std::string citer_pour_le_shell(std::string_view texte)
{
    // Inside single quotes nothing is special but the quote itself, which is
    // closed, escaped and reopened.
    std::string resultat = "'";
    for (const char c : texte) {
        if (c == '\'')
            resultat += "'\\''";
        else
            resultat += c;
    }
    resultat += '\'';
    return resultat;
}

} // namespace zeltra
