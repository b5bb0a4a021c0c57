/*
 * Runs the desktop program as a child process, acts on it through real pointer events, its command
 * line and its command file, and reads back its log, its plan of controls and its configuration.
 * The environment has to be complete before demarrer, because the child inherits it at the fork.
 * From then on the test shares only files with the child, so waiting means reading the log or the
 * plan again until it says what is expected. A click starts from a control's name, takes its place
 * from the plan and ends as an xdotool command. pid_ links the process methods: fin clears it
 * after collecting the child, and the destructor kills whatever is still recorded there.
 */
#include "app/support/NoteReelle.h"

#include "support/LectureFichier.h"

#include <nlohmann/json.hpp>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace zeltra::test
{
namespace
{

// Splits a plan line at its tabs. An empty field in the middle is kept, so positions stay right,
// but an empty last one is dropped: "a\t1\t2\t3\t4\t" gives five parts, not six.
std::vector<std::string> champs(const std::string& ligne)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream flux(ligne);
    while (std::getline(flux, part, '\t'))
        parts.push_back(part);
    return parts;
}

} // namespace

std::string executable()
{
    const char* exe = std::getenv("ZM_EXECUTABLE");
    if (exe == nullptr)
        throw std::runtime_error("ZM_EXECUTABLE is not set");
    return exe;
}

bool attendre_que(const std::function<bool()>& condition, std::chrono::milliseconds delai)
{
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < fin) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts, and a zero delay still tests once.
    return condition();
}

std::pair<std::string, int> shell(const std::string& commande)
{
    // popen reads standard output only, hence the redirection. It is added at the end of the text,
    // so in a list such as "a; b" it covers b alone.
    FILE* flux = ::popen((commande + " 2>&1").c_str(), "r");
    if (flux == nullptr)
        return {"", -1};
    std::string sortie;
    std::array<char, 512> tampon{};
    // A line longer than the buffer arrives in pieces of up to 511 characters, which the appending
    // joins again.
    while (std::fgets(tampon.data(), tampon.size(), flux) != nullptr)
        sortie += tampon.data();
    return {sortie, WEXITSTATUS(::pclose(flux))};
}

bool fermer_par_le_gestionnaire(pid_t pid, const std::string& titre)
{
    // --sync holds xdotool until the window is active, and timeout ends that wait after ten
    // seconds. The title is put inside single quotes and read as a regular expression, so it must
    // not contain a single quote.
    const auto [fenetre, statut] = shell("timeout 10 xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                         " --name '" + titre + "$' windowactivate --sync getactivewindow");
    if (statut != 0 || fenetre.empty())
        return false;
    // The window manager's own close request (_NET_CLOSE_WINDOW), which it
    // turns into WM_DELETE_WINDOW as for its close button or alt+F4: a key
    // sent through the X test extension was lost now and then on a loaded
    // machine, with the window active and focused.
    return shell("wmctrl -i -c " + fenetre.substr(0, fenetre.find('\n'))).second == 0;
}

Controle geometrie_x(const std::string& fenetre)
{
    const auto sortie = shell("xwininfo -id " + fenetre).first;
    auto valeur = [&](const std::string& cle) {
        const auto ou = sortie.find(cle);
        // stoi skips the blanks after the label and stops at the first character that is not a
        // digit: "Width: 340" gives 340.
        return ou == std::string::npos ? -1 : std::stoi(sortie.substr(ou + cle.size()));
    };
    Controle c;
    c.nom = fenetre;
    c.x = valeur("Absolute upper-left X:");
    c.y = valeur("Absolute upper-left Y:");
    c.largeur = valeur("Width:");
    c.hauteur = valeur("Height:");
    return c;
}

NoteReelle::NoteReelle()
{
    if (std::getenv("DISPLAY") == nullptr)
        throw std::runtime_error("run through avec-x.sh");
    ::setenv("HOME", (dossier / "home").c_str(), 1);
    // Without these XDG variables the program falls back to the standard places under HOME, which
    // are the paths that etat and config build by hand.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "LANGUAGE", "LC_ALL"})
        ::unsetenv(variable);
    ::setenv("LANG", "en_US.UTF-8", 1);
    // No session bus and no sound server unless a test brings its own: a
    // ring must neither pop up on the desktop of whoever runs the tests nor
    // sound on their speakers, and no bus may be started on the fly.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::setenv("PULSE_SERVER", ("unix:" + (dossier / "pas-de-serveur-son").string()).c_str(), 1);
}

NoteReelle::~NoteReelle()
{
    // pid_ is -1 before a start and after fin has collected the child. The test matters: kill with
    // -1 would signal every process this user may reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

void NoteReelle::demarrer()
{
    // Comes before the fork so that the file is complete when the program first reads it; a test
    // sets the assistant flag before calling demarrer.
    if (!assistant)
        sauter_l_assistant();
    const std::string plan = (dossier / "plan").string();
    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork");
    // Only the child gets the plan's path in its environment. If execl returns, it has failed, and
    // _exit leaves without running the exit handlers copied from the test process.
    if (pid_ == 0) {
        ::setenv("ZM_PLAN_CONTROLES", plan.c_str(), 1);
        const std::string exe = executable();
        ::execl(exe.c_str(), exe.c_str(), "run", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Both signs are needed: the log line tells that the program is ready, the control in the plan
    // that the note is showing.
    if (!attendre_que([this] { return journal_contient("INFO pinola: prêt") && controle("saisie"); }))
        throw std::runtime_error("the note did not start:\n" + journal());
}

void NoteReelle::sauter_l_assistant() const
{
    // A test's own configuration, or none: either way the user has been
    // through the first-run assistant already.
    const auto chemin = dossier / "home/.config/zeltra-memo/config.json";
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    if (std::filesystem::exists(chemin)) {
        // With exceptions off, unreadable text gives a discarded value, which is not an object
        // either.
        config = nlohmann::ordered_json::parse(lire_fichier(chemin), nullptr, false);
        if (!config.is_object())
            return; // a test of a damaged file keeps it as it is
    }
    // Only the key's presence counts, so a test that writes it as false keeps its false.
    if (config.contains("onboarding_fait"))
        return;
    config["onboarding_fait"] = true;
    std::filesystem::create_directories(chemin.parent_path());
    std::ofstream(chemin) << config.dump();
}

int NoteReelle::fin(std::chrono::milliseconds delai)
{
    int statut = -1;
    // waitpid gives 0 while the child runs and its pid once it has ended. After a time-out pid_ is
    // kept, so the destructor still kills the process.
    const bool fini = attendre_que([&] { return ::waitpid(pid_, &statut, WNOHANG) == pid_; }, delai);
    if (fini)
        pid_ = -1;
    return fini && WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

bool NoteReelle::en_vie() const
{
    int statut = 0;
    // A child found to have ended is collected by this very call and its status dropped, so a
    // later fin would give -1. Call fin first when the exit status matters.
    return pid_ > 0 && ::waitpid(pid_, &statut, WNOHANG) == 0;
}

fs::path NoteReelle::etat() const
{
    return dossier / "home/.local/state/zeltra-memo";
}

std::string NoteReelle::journal() const
{
    return lire_fichier(etat() / "logs/zeltra-memo.log");
}

bool NoteReelle::journal_contient(const std::string& texte) const
{
    // Searches the log from its beginning: a message already written once satisfies a later wait
    // for the same text immediately.
    return journal().find(texte) != std::string::npos;
}

std::pair<std::string, int> NoteReelle::zm(const std::string& arguments) const
{
    // Runs a second process with the same HOME, hence on the same store as the note. The arguments
    // reach the shell as they are, so callers quote them.
    return shell("'" + executable() + "' " + arguments);
}

std::string NoteReelle::ligne_de(const std::string& texte) const
{
    std::istringstream lignes(zm("liste").first);
    for (std::string ligne; std::getline(lignes, ligne);) {
        if (ligne.find(texte) != std::string::npos)
            return ligne;
    }
    return {};
}

std::string NoteReelle::id_de(const std::string& texte) const
{
    const auto ligne = ligne_de(texte);
    // The identifier is what precedes the first space. When no line matched, the result is empty,
    // which lets a caller poll until the reminder exists.
    return ligne.substr(0, ligne.find(' '));
}

std::vector<Controle> NoteReelle::plan() const
{
    std::vector<Controle> controles;
    std::istringstream lignes(lire_fichier(dossier / "plan"));
    for (std::string ligne; std::getline(lignes, ligne);) {
        const auto c = champs(ligne);
        // A name and four numbers are the least a control needs; the reminder and the text may be
        // missing and are then left empty.
        if (c.size() < 5)
            continue;
        controles.push_back({c[0], std::stoi(c[1]), std::stoi(c[2]), std::stoi(c[3]), std::stoi(c[4]),
                             c.size() > 5 ? c[5] : "", c.size() > 6 ? c[6] : ""});
    }
    return controles;
}

std::optional<Controle> NoteReelle::controle(const std::string& nom, const std::string& rappel) const
{
    for (const auto& c : plan()) {
        // An empty rappel accepts any reminder, so the first control of that name in the plan
        // wins.
        if (c.nom == nom && (rappel.empty() || c.rappel == rappel))
            return c;
    }
    return std::nullopt;
}

Controle NoteReelle::cliquer(const std::string& nom, const std::string& rappel)
{
    // A window just shown may still be placed by the window manager: the
    // click waits until the control has kept its place over a few writings
    // of the plan.
    std::optional<Controle> c;
    // Start of the current stretch during which the control has stayed in place.
    auto depuis = std::chrono::steady_clock::now();
    const auto meme_place = [](const Controle& a, const Controle& b) {
        return a.x == b.x && a.y == b.y && a.largeur == b.largeur && a.hauteur == b.hauteur;
    };
    // What the wait saw, for a failure's message: how often the control was
    // missing and how often it moved.
    int absent = 0;
    int deplace = 0;
    if (!attendre_que([&] {
            // Stores the new reading in c and hands back the previous one, so each round compares
            // two successive readings.
            const auto avant = std::exchange(c, controle(nom, rappel));
            const auto maintenant = std::chrono::steady_clock::now();
            absent += c ? 0 : 1;
            // A control that vanishes and comes back elsewhere counts as missing, not as moved,
            // since one of the two readings is empty.
            deplace += c && avant && !meme_place(*c, *avant) ? 1 : 0;
            if (!c || !avant || !meme_place(*c, *avant))
                depuis = maintenant;
            // Any absence or move has just reset depuis, making the difference zero. A control
            // first seen at 0 ms and never moving is accepted at about 300 ms, after some six more
            // readings.
            return c && maintenant - depuis >= 300ms;
        }))
        throw std::runtime_error("no control " + nom + " " + rappel + " shown in one place (missing " +
                                 std::to_string(absent) + " times, moved " + std::to_string(deplace) + " times; last " +
                                 (c ? std::to_string(c->x) + "," + std::to_string(c->y) + " " +
                                          std::to_string(c->largeur) + "x" + std::to_string(c->hauteur)
                                    : std::string("missing")) +
                                 ")\n" + journal());
    cliquer(*c);
    return *c;
}

void NoteReelle::cliquer(const Controle& c, int bouton) const
{
    shell("xdotool mousemove " + std::to_string(c.centre_x()) + " " + std::to_string(c.centre_y()) + " click " +
          std::to_string(bouton));
}

std::vector<Controle> NoteReelle::actions() const
{
    std::vector<Controle> trouvees;
    for (const auto& c : plan()) {
        if (c.nom == "action")
            trouvees.push_back(c);
    }
    return trouvees;
}

bool NoteReelle::attendre(const std::string& nom, bool montre, std::chrono::milliseconds delai) const
{
    // One comparison serves both waits: with montre false, the wait ends when the control is
    // absent.
    return attendre_que([&] { return controle(nom).has_value() == montre; }, delai);
}

std::string NoteReelle::texte(const std::string& nom) const
{
    const auto c = controle(nom);
    return c ? c->texte : std::string{};
}

std::vector<std::string> NoteReelle::fenetres(const std::string& titre) const
{
    // --all makes xdotool require both the pid and the title. An empty titre leaves the pattern
    // "$", which matches any title.
    std::istringstream liste(
        shell("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) + " --name '" + titre + "$'").first);
    std::vector<std::string> ids;
    for (std::string id; std::getline(liste, id);)
        if (!id.empty())
            ids.push_back(id);
    return ids;
}

void NoteReelle::demander(const std::string& mot) const
{
    // Opened for appending, so words not yet read stay in the file; the temporary stream closes at
    // the end of the statement, which writes the line out.
    std::ofstream(etat() / "commandes", std::ios::app) << mot << "\n";
}

nlohmann::ordered_json NoteReelle::config() const
{
    const auto chemin = dossier / "home/.config/zeltra-memo/config.json";
    if (!fs::exists(chemin))
        return {};
    // A file caught in the middle of a write does not parse and becomes null below, so callers can
    // poll.
    auto config = nlohmann::ordered_json::parse(lire_fichier(chemin), nullptr, false);
    return config.is_discarded() ? nlohmann::ordered_json() : config;
}

void NoteReelle::capture(const std::string& nom) const
{
    // A toolkit connection of the test's own, just to read the screen.
    static int argc = 1;
    // Qt keeps references to argc and argv, so they must live as long as the application object.
    // That object is static because a process may have only one; it takes its platform from the
    // environment at the first capture.
    static char programme[] = "capture";
    static char* argv[] = {programme, nullptr};
    static QGuiApplication application(argc, argv);
    // Hides the member of the same name: the images go to the artefacts folder and outlive the
    // temporary one.
    const fs::path dossier = ZM_ARTEFACTS;
    fs::create_directories(dossier);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString((dossier / (nom + ".png")).string()));
}

} // namespace zeltra::test
