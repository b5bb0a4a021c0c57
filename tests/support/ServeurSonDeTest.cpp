#include "support/ServeurSonDeTest.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

extern char** environ;

namespace zeltra::test
{
namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

constexpr auto DEMARRAGE_MAX = 10s;
constexpr auto ARRET_MAX = 5s;
// Beyond this, a WAV file holds sound: libsndfile's header for parecord's
// 16-bit stereo stream is 44 bytes.
constexpr std::uintmax_t OCTETS_EN_TETE = 1024;

// Where `nom` is on PATH; throws when it is not.
std::string chercher(const std::string& nom)
{
    const char* chemin = std::getenv("PATH");
    std::stringstream dossiers(chemin != nullptr ? chemin : "/usr/bin:/bin");
    for (std::string dossier; std::getline(dossiers, dossier, ':');) {
        const std::string candidat = (dossier.empty() ? std::string(".") : dossier) + "/" + nom;
        if (::access(candidat.c_str(), X_OK) == 0)
            return candidat;
    }
    throw std::runtime_error(nom + " is not on PATH (scripts/install-deps.sh installs it)");
}

// This process's environment with `ajouts` set (replacing) and `retraits` gone.
std::vector<std::string> environnement_modifie(const VariablesSon& ajouts,
                                               const std::vector<std::string>& retraits = {})
{
    std::vector<std::string> resultat;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view texte(*variable);
        const std::string_view nom = texte.substr(0, texte.find('='));
        bool garde = true;
        for (const auto& [n, v] : ajouts)
            garde = garde && nom != n;
        for (const auto& n : retraits)
            garde = garde && nom != n;
        if (garde)
            resultat.emplace_back(texte);
    }
    for (const auto& [nom, valeur] : ajouts)
        resultat.push_back(nom + "=" + valeur);
    return resultat;
}

// Starts `arguments` (its program looked up on PATH) in `environnement`, with
// no input, its output and errors on `sortie`. The child gets SIGTERM if the
// thread that started it ends first (the test process killed), so that no
// server outlives a test that could not stop it.
pid_t lancer(const std::vector<std::string>& arguments, const std::vector<std::string>& environnement, int sortie)
{
    // Everything the child needs is made before fork: after it, the copy of
    // this (threaded) process only calls what is safe there.
    const std::string programme = chercher(arguments.at(0));
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : environnement)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(127);
        const int nul = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::dup2(nul, STDIN_FILENO);
        ::dup2(sortie, STDOUT_FILENO);
        ::dup2(sortie, STDERR_FILENO);
        ::execve(programme.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

// True once `pid` has ended and is reaped, within `delai`; its wait status
// in `statut`.
bool attendre(pid_t pid, std::chrono::milliseconds delai, int* statut = nullptr)
{
    const auto fin = Horloge::now() + delai;
    for (;;) {
        int s = 0;
        const pid_t r = ::waitpid(pid, &s, WNOHANG);
        if (r == pid) {
            if (statut != nullptr)
                *statut = s;
            return true;
        }
        if (r < 0 && errno != EINTR)
            return true; // not a child of ours any more
        if (Horloge::now() >= fin)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

// Asks `pid` to end with `signal`, kills it after ARRET_MAX, and reaps it.
void arreter(long& pid, int signal)
{
    if (pid <= 0)
        return;
    const auto p = static_cast<pid_t>(pid);
    pid = -1;
    ::kill(p, signal);
    if (attendre(p, ARRET_MAX))
        return;
    ::kill(p, SIGKILL);
    while (::waitpid(p, nullptr, 0) < 0 && errno == EINTR) {
    }
}

struct Termine {
    int statut = -1; // the exit status, 128 + the signal for one killed
    std::string sortie;
};

// Runs a short program to its end (killed after `delai`) and gives what it
// wrote on its output and errors.
Termine executer(const std::vector<std::string>& arguments, const std::vector<std::string>& environnement,
                 std::chrono::milliseconds delai = 10s)
{
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    pid_t pid = -1;
    try {
        pid = lancer(arguments, environnement, tube[1]);
    } catch (...) {
        ::close(tube[0]);
        ::close(tube[1]);
        throw;
    }
    ::close(tube[1]);
    Termine resultat;
    const auto fin = Horloge::now() + delai;
    bool tue = false;
    for (;;) {
        const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - Horloge::now()).count();
        if (reste <= 0) {
            ::kill(pid, SIGKILL);
            tue = true;
            break;
        }
        pollfd attente{tube[0], POLLIN, 0};
        const int n = ::poll(&attente, 1, static_cast<int>(reste));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            continue;
        std::array<char, 4096> tampon{};
        const ssize_t lus = ::read(tube[0], tampon.data(), tampon.size());
        if (lus <= 0)
            break;
        resultat.sortie.append(tampon.data(), static_cast<std::size_t>(lus));
    }
    ::close(tube[0]);
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    resultat.statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
    if (tue)
        resultat.sortie += "\n(killed after " + std::to_string(delai.count()) + " ms)";
    return resultat;
}

std::string lire(const fs::path& fichier)
{
    std::ifstream flux(fichier, std::ios::binary);
    return {std::istreambuf_iterator<char>(flux), {}};
}

void ecrire(const fs::path& fichier, const std::string& texte)
{
    std::ofstream flux(fichier, std::ios::binary | std::ios::trunc);
    flux << texte;
    if (!flux.flush())
        throw std::runtime_error("cannot write " + fichier.string());
}

// A file opened for a child's output, closed when the object goes.
class Sortie
{
public:
    explicit Sortie(const fs::path& fichier)
        : fd_(::open(fichier.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600))
    {
        if (fd_ < 0)
            throw std::runtime_error("cannot open " + fichier.string());
    }
    ~Sortie() { ::close(fd_); }
    Sortie(const Sortie&) = delete;
    Sortie& operator=(const Sortie&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// True when something listens on the UNIX socket `prise`.
bool repond(const fs::path& prise)
{
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strncpy(adresse.sun_path, prise.c_str(), sizeof adresse.sun_path - 1);
    const bool ok = ::connect(s, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse) == 0;
    ::close(s);
    return ok;
}

// The client configuration the tests' clients read: never start a server.
fs::path configuration_client(const fs::path& dossier)
{
    const fs::path fichier = dossier / "client.conf";
    ecrire(fichier, "# A client of the tests never starts a sound server of its own.\n"
                    "autospawn = no\n");
    return fichier;
}

double valeur_sox(const std::string& sortie, const std::string& libelle)
{
    // "RMS     amplitude:     0.123456": the label's words apart by blanks.
    std::stringstream lignes(sortie);
    for (std::string ligne; std::getline(lignes, ligne);) {
        std::string mots;
        std::stringstream flux(ligne);
        for (std::string mot; flux >> mot;)
            mots += (mots.empty() ? "" : " ") + mot;
        if (mots.starts_with(libelle + ": "))
            return std::stod(mots.substr(libelle.size() + 2));
    }
    throw std::runtime_error("sox stat gives no \"" + libelle + "\":\n" + sortie);
}

} // namespace

MesureSon mesurer_son(const fs::path& fichier)
{
    const Termine sox = executer({"sox", fichier.string(), "-n", "stat"}, environnement_modifie({}));
    if (sox.statut != 0)
        throw std::runtime_error("sox " + fichier.string() + " -n stat failed:\n" + sox.sortie);
    MesureSon mesure;
    mesure.duree = valeur_sox(sox.sortie, "Length (seconds)");
    mesure.rms = valeur_sox(sox.sortie, "RMS amplitude");
    mesure.maximum = valeur_sox(sox.sortie, "Maximum amplitude");
    mesure.minimum = valeur_sox(sox.sortie, "Minimum amplitude");
    return mesure;
}

ServeurSonDeTest::ServeurSonDeTest()
{
    const fs::path d = dossier();
    if (prise().native().size() >= sizeof(sockaddr_un{}.sun_path))
        throw std::runtime_error("the temporary folder's path is too long for a socket: " + prise().string());
    // The server's own home, runtime and state folders, so it reads and
    // writes nothing of the user's (its cookie, its runtime lock).
    for (const char* sous : {"home/.config", "run", "etat"}) {
        fs::create_directories(d / sous);
        fs::permissions(d / sous, fs::perms::owner_all, fs::perm_options::replace);
    }
    const fs::path client = configuration_client(d);
    // No session bus and no display: it registers nowhere.
    const auto env = environnement_modifie({{"HOME", (d / "home").string()},
                                            {"XDG_CONFIG_HOME", (d / "home/.config").string()},
                                            {"XDG_RUNTIME_DIR", (d / "run").string()},
                                            {"PULSE_RUNTIME_PATH", (d / "run").string()},
                                            {"PULSE_STATE_PATH", (d / "etat").string()},
                                            {"PULSE_CLIENTCONFIG", client.string()}},
                                           {"PULSE_SERVER", "PULSE_SINK", "PULSE_SOURCE", "PULSE_COOKIE",
                                            "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"});
    {
        Sortie journal(d / "pulseaudio.log");
        // No configuration script (-n, -F /dev/null): only the two modules,
        // a null sink and the native protocol on our socket, open to any
        // client of this machine's user without a cookie.
        serveur_ = lancer({"pulseaudio", "-n", "-F", "/dev/null", "--daemonize=no", "--system=no", "--use-pid-file=no",
                           "--exit-idle-time=-1", "--disable-shm=yes", "--realtime=no", "--high-priority=no",
                           "--no-cpu-limit=yes", "--log-target=stderr", "--log-level=info", "-L",
                           std::string("module-null-sink sink_name=") + SORTIE, "-L",
                           "module-native-protocol-unix auth-anonymous=1 socket=" + prise().string()},
                          env, journal.fd());
    }
    const auto fin = Horloge::now() + DEMARRAGE_MAX;
    for (;;) {
        int statut = 0;
        if (attendre(static_cast<pid_t>(serveur_), 0ms, &statut)) {
            serveur_ = -1;
            throw std::runtime_error("pulseaudio ended at start (status " + std::to_string(statut) + "):\n" +
                                     journal_serveur());
        }
        if (repond(prise()))
            return;
        if (Horloge::now() >= fin) {
            arreter(serveur_, SIGTERM);
            throw std::runtime_error("pulseaudio did not listen on " + prise().string() + " within 10 s:\n" +
                                     journal_serveur());
        }
        std::this_thread::sleep_for(20ms);
    }
}

ServeurSonDeTest::~ServeurSonDeTest()
{
    arreter(enregistreur_, SIGINT);
    arreter(serveur_, SIGTERM);
}

std::string ServeurSonDeTest::adresse() const
{
    return "unix:" + prise().string();
}

VariablesSon ServeurSonDeTest::environnement() const
{
    return {{"PULSE_SERVER", adresse()}, {"PULSE_CLIENTCONFIG", (dossier() / "client.conf").string()}};
}

std::vector<std::string> ServeurSonDeTest::affectations() const
{
    std::vector<std::string> resultat;
    for (const auto& [nom, valeur] : environnement())
        resultat.push_back(nom + "=" + valeur);
    return resultat;
}

void ServeurSonDeTest::definir_dans_ce_processus() const
{
    for (const auto& [nom, valeur] : environnement())
        ::setenv(nom.c_str(), valeur.c_str(), 1);
}

void ServeurSonDeTest::commencer_enregistrement()
{
    if (enregistreur_ > 0)
        throw std::logic_error("the recorder already runs");
    const auto env = environnement_modifie(environnement());
    const std::vector<std::string> compter{"pactl", "--server=" + adresse(), "list", "short", "source-outputs"};
    const auto enregistrements = [&] {
        const Termine pactl = executer(compter, env);
        if (pactl.statut != 0)
            throw std::runtime_error("pactl list source-outputs failed:\n" + pactl.sortie);
        std::size_t lignes = 0;
        std::stringstream flux(pactl.sortie);
        for (std::string ligne; std::getline(flux, ligne);)
            lignes += ligne.empty() ? 0 : 1;
        return lignes;
    };
    const std::size_t avant = enregistrements();
    fichier_ = dossier() / ("enregistrement-" + std::to_string(++enregistrements_) + ".wav");
    {
        Sortie journal(dossier() / "parecord.log");
        // A short latency: the server hands the sound over every 50 ms
        // instead of holding up to seconds of it, which a recorder stopped
        // right after the sound would never write.
        enregistreur_ = lancer({"parecord", "--server=" + adresse(), std::string("--device=") + SORTIE + ".monitor",
                                "--file-format=wav", "--format=s16le", "--rate=44100", "--channels=2",
                                "--latency-msec=50", fichier_.string()},
                               env, journal.fd());
    }
    // The stream on the server first, then its first sound written: a null
    // sink that nobody played to renders in blocks of up to 2 s, and only
    // hands the new stream anything once it next wakes up.
    const auto fin = Horloge::now() + DEMARRAGE_MAX;
    const auto ecrit = [&] {
        std::error_code erreur;
        const auto taille = fs::file_size(fichier_, erreur);
        return !erreur && taille > OCTETS_EN_TETE;
    };
    while (enregistrements() <= avant || !ecrit()) {
        int statut = 0;
        if (attendre(static_cast<pid_t>(enregistreur_), 0ms, &statut)) {
            enregistreur_ = -1;
            throw std::runtime_error("parecord ended at start:\n" + journal_enregistreur());
        }
        if (Horloge::now() >= fin) {
            arreter(enregistreur_, SIGINT);
            throw std::runtime_error("parecord's stream did not show on the server, or wrote nothing, within 10 s:\n" +
                                     journal_enregistreur());
        }
        std::this_thread::sleep_for(20ms);
    }
}

fs::path ServeurSonDeTest::arreter_enregistrement()
{
    if (enregistreur_ <= 0)
        throw std::logic_error("the recorder does not run");
    // SIGINT: parecord writes the WAV header's sizes and ends.
    arreter(enregistreur_, SIGINT);
    return fichier_;
}

MesureSon ServeurSonDeTest::arreter_et_mesurer()
{
    return mesurer_son(arreter_enregistrement());
}

std::string ServeurSonDeTest::journal_serveur() const
{
    return lire(dossier() / "pulseaudio.log");
}

std::string ServeurSonDeTest::journal_enregistreur() const
{
    return lire(dossier() / "parecord.log");
}

VariablesSon environnement_sans_son(const fs::path& dossier)
{
    fs::create_directories(dossier);
    const fs::path alsa = dossier / "alsa-vide.conf";
    ecrire(alsa, "# No device at all.\n");
    return {{"PULSE_SERVER", "unix:" + (dossier / "aucun-serveur").string()},
            {"PULSE_CLIENTCONFIG", configuration_client(dossier).string()},
            {"ALSA_CONFIG_PATH", alsa.string()}};
}

} // namespace zeltra::test
