/*
 * Runs a private D-Bus session bus in a temporary folder and turns the traffic recorded on it into
 * values a test can check. The constructor writes the bus configuration, starts the daemon, reads
 * its address, attaches a recorder and then starts the optional notification server. From there
 * the recording file is the shared source of truth: starting and stopping a server wait for name
 * changes to show up in it, and the query methods parse it and pair calls with their answers.
 * Picking an action in dunst goes through a second file, shared with a generated menu script.
 */
#include "support/DemonNotificationsDeTest.h"

#include "support/LectureFichier.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace zeltra::test
{
namespace
{

using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

// Serves both as the bus name watched in NameOwnerChanged and as the interface that calls and
// signals are filtered by.
constexpr const char* SERVICE = "org.freedesktop.Notifications";
// The bound for waits on something to happen: a start, a recorded message, a menu run. ARRET
// bounds the wait for a process to exit.
constexpr std::chrono::milliseconds DEMARRAGE{15000};
constexpr std::chrono::milliseconds ARRET{5000};

// Turns `condition` until it holds or `delai` runs out; whether it held.
template <typename Condition> bool attendre_que(Condition condition, std::chrono::milliseconds delai)
{
    // A steady clock keeps the deadline right if the system time is changed. The condition is
    // tested before the deadline, so it runs at least once, and a slow condition can overrun the
    // delay by its own duration.
    const auto fin = Horloge::now() + delai;
    while (!condition()) {
        if (Horloge::now() >= fin)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

void ecrire(const std::filesystem::path& chemin, const std::string& contenu)
{
    std::ofstream flux(chemin, std::ios::binary | std::ios::trunc);
    flux << contenu;
    if (!flux)
        throw std::runtime_error("cannot write " + chemin.string());
}

// Stops a child: asked first, ended if it does not listen.
void arreter(std::unique_ptr<ProcessusEnfant>& processus) noexcept
{
    if (!processus)
        return;
    // Called from the destructor, so nothing may escape: whatever fails here, the reset below
    // still runs.
    try {
        processus->terminer();
        if (!processus->attendre(ARRET))
            processus->tuer();
    } catch (...) {
    }
    processus.reset(); // reaps it, killed if still there
}

// How often the bus gave the server's name an owner (or took it back).
std::size_t changements_du_nom(const std::vector<MessageDBus>& messages, bool acquis)
{
    return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [&](const MessageDBus& m) {
        // The signal carries the name, its old owner and its new owner. An empty new owner means
        // the name was released, so with acquis true a message counts when the third argument is
        // not empty, and with acquis false when it is.
        return m.genre == MessageDBus::Genre::signal && m.membre == "NameOwnerChanged" && m.arguments.size() == 3 &&
               m.arguments[0].texte == SERVICE && m.arguments[2].texte.empty() != acquis;
    }));
}

// The bus's own configuration: a session bus on a socket in the folder,
// with no service folder, so that nothing is started on demand (Debian's
// dunst package would be, for the notifications' name).
std::string configuration_du_bus(const std::filesystem::path& socket)
{
    // The own rule lets a client claim a bus name, without which no notification server could take
    // its own. The eavesdrop rules let a client receive messages addressed to others.
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)" +
           socket.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}

} // namespace

// The order matters: the recorder must be listening before the server starts, because
// demarrer_serveur learns from the recording that the name was taken. If a step throws, the
// destructor does not run, but the members already built are destroyed, which ends their
// processes.
DemonNotificationsDeTest::DemonNotificationsDeTest(std::optional<Serveur> serveur)
{
    ecrire(dossier_ / "bus.conf", configuration_du_bus(dossier_ / "bus"));
    // Its messages go to a file: a pipe left unread would stop the bus once full.
    OptionsProcessus options;
    // The address is read from this captured output.
    options.sortie_capturee = true;
    // With exec the daemon replaces the shell, so a later stop request reaches the daemon itself
    // and not a shell in front of it.
    bus_ = std::make_unique<ProcessusEnfant>(ProcessusEnfant::par_le_shell(
        "exec dbus-daemon --config-file=" + citer_pour_le_shell((dossier_ / "bus.conf").string()) +
            " --nofork --print-address=1 2>" + citer_pour_le_shell((dossier_ / "dbus-daemon.log").string()),
        options));
    // The daemon prints its address once it listens.
    if (!attendre_que([&] { return !bus_->en_cours() || bus_->sortie().find('\n') != std::string::npos; }, DEMARRAGE) ||
        bus_->sortie().find('\n') == std::string::npos)
        throw std::runtime_error("dbus-daemon did not start: " + lire_fichier(dossier_ / "dbus-daemon.log"));
    // Keeps the first line without its newline, which would otherwise end up inside the address
    // given to clients.
    adresse_ = bus_->sortie().substr(0, bus_->sortie().find('\n'));

    enregistreur_ = std::make_unique<ProcessusEnfant>(
        lancer("exec dbus-monitor --binary --address " + citer_pour_le_shell(adresse_) + " >" +
               citer_pour_le_shell((dossier_ / "bus.enregistrement").string()) + " 2>" +
               citer_pour_le_shell((dossier_ / "dbus-monitor.log").string())));
    attendre_marque();
    if (serveur)
        demarrer_serveur(*serveur);
}

DemonNotificationsDeTest::~DemonNotificationsDeTest()
{
    // Clients go before the bus they are connected to.
    arreter(serveur_);
    arreter(enregistreur_);
    arreter(bus_);
}

std::vector<std::pair<std::string, std::string>> DemonNotificationsDeTest::environnement() const
{
    return {{"DBUS_SESSION_BUS_ADDRESS", adresse_}};
}

void DemonNotificationsDeTest::exporter_adresse() const
{
    ::setenv("DBUS_SESSION_BUS_ADDRESS", adresse_.c_str(), 1);
}

ProcessusEnfant DemonNotificationsDeTest::lancer(const std::string& ligne) const
{
    // No output is captured here, so the command lines passed in redirect their own output to
    // files.
    OptionsProcessus options;
    options.environnement = environnement();
    return ProcessusEnfant::par_le_shell(ligne, options);
}

// Sends a fresh signal at each turn, since one sent before the recorder was attached is never
// recorded. The marks stay in the recording and show up in messages().
void DemonNotificationsDeTest::attendre_marque()
{
    // The recorder listens once a signal sent after its start is in its file.
    const bool vue = attendre_que(
        [&] {
            OptionsProcessus options;
            options.sorties_jetees = true;
            ProcessusEnfant envoi(
                {"dbus-send", "--bus=" + adresse_, "--type=signal", "/zeltra/test", "zeltra.test.Marque"}, options);
            // Bounded, so that a stuck sender cannot block the polling for good.
            envoi.attendre(ARRET);
            const auto tous = messages();
            return std::any_of(tous.begin(), tous.end(), [](const MessageDBus& m) {
                // dbus-send splits its last argument at the final dot: zeltra.test.Marque gives
                // interface zeltra.test and member Marque.
                return m.genre == MessageDBus::Genre::signal && m.interface == "zeltra.test";
            });
        },
        DEMARRAGE);
    if (!vue)
        throw std::runtime_error("dbus-monitor records nothing: " + lire_fichier(dossier_ / "dbus-monitor.log"));
}

void DemonNotificationsDeTest::demarrer_serveur(const Serveur& serveur)
{
    // A server already running is stopped and replaced.
    arreter_serveur();
    // The recording keeps the name changes of earlier servers, so success is one more than before:
    // after one earlier start the count is 1, and the wait ends at 2.
    const std::size_t avant = changements_du_nom(messages(), true);
    const auto journal = citer_pour_le_shell((dossier_ / "serveur.log").string());
    if (serveur.genre == Serveur::Genre::dunst) {
        const auto menu = dossier_ / "menu.sh";
        // choisir_action writes this file and the script deletes it. The script searches with grep
        // -F because a wish such as [7,default] would otherwise be read as a bracket expression.
        const auto choix = citer_pour_le_shell((dossier_ / "choix").string());
        // dunst's context menu lists an action as "#<label> (<summary>)
        // [<id>,<key>]" and invokes the line its menu program prints: this
        // one prints the line ending as the test asked, then lets it know.
        ecrire(menu, "#!/bin/sh\nvoulu=$(cat " + choix + ")\ntee -a " +
                         citer_pour_le_shell((dossier_ / "menu.txt").string()) +
                         " | grep -F -- \"$voulu\" | head -n 1\nrm -f " + choix + "\n");
        // A file written through a stream is not executable, and dunst has to run this one as a
        // program.
        std::filesystem::permissions(menu, std::filesystem::perms::owner_all);
        // Nothing closes by itself: what closes a notification is the test's doing.
        ecrire(dossier_ / "dunstrc", "[global]\n    dmenu = " + menu.string() +
                                         "\n    browser = /bin/true\n"
                                         "[urgency_low]\n    timeout = 0\n"
                                         "[urgency_normal]\n    timeout = 0\n"
                                         "[urgency_critical]\n    timeout = 0\n");
        serveur_ = std::make_unique<ProcessusEnfant>(lancer(
            "exec dunst -config " + citer_pour_le_shell((dossier_ / "dunstrc").string()) + " >>" + journal + " 2>&1"));
    } else {
        // Joined with commas: actions and body become "actions,body".
        std::string capacites;
        for (const auto& c : serveur.capacites)
            capacites += (capacites.empty() ? "" : ",") + c;
        serveur_ = std::make_unique<ProcessusEnfant>(
            lancer(std::string("exec ") + citer_pour_le_shell(ZM_SERVEUR_NOTIFICATIONS_FACTICE) + " --capacites " +
                   citer_pour_le_shell(capacites) + " --delai-ms " + std::to_string(serveur.delai.count()) + " >>" +
                   journal + " 2>&1"));
    }
    genre_ = serveur.genre;
    // The wait also ends when the process exits, so that a failed start is reported at once and
    // not after the full delay. The second test tells the two outcomes apart.
    if (!attendre_que([&] { return !serveur_->en_cours() || changements_du_nom(messages(), true) > avant; },
                      DEMARRAGE) ||
        !serveur_->en_cours())
        throw std::runtime_error("the notification server did not start: " + journaux());
}

void DemonNotificationsDeTest::arreter_serveur()
{
    if (!serveur_)
        return;
    // Counted before the stop, so that the release caused by it is seen as an increase.
    const std::size_t avant = changements_du_nom(messages(), false);
    arreter(serveur_);
    genre_.reset();
    // Gone for the bus too, before the caller goes on.
    if (!attendre_que([&] { return changements_du_nom(messages(), false) > avant; }, DEMARRAGE))
        throw std::runtime_error("the bus still names the stopped notification server");
}

std::vector<MessageDBus> DemonNotificationsDeTest::messages() const
{
    return lire_messages_dbus(lire_fichier(dossier_ / "bus.enregistrement"));
}

std::vector<AppelEnregistre> DemonNotificationsDeTest::appels(const std::string& methode) const
{
    // One snapshot serves the whole search, since a reply is looked for from its call onwards in
    // the same vector.
    const auto tous = messages();
    std::vector<AppelEnregistre> resultat;
    for (auto m = tous.begin(); m != tous.end(); ++m) {
        if (m->genre != MessageDBus::Genre::appel || m->interface != SERVICE || m->membre != methode)
            continue;
        // The message is copied because the snapshot ends with this method. The answer stays empty
        // while none is recorded, for instance during the fake server's delay.
        AppelEnregistre appel{*m, std::nullopt};
        const auto reponse = std::find_if(m + 1, tous.end(), [&](const MessageDBus& r) {
            // Serial numbers are counted per connection, so two clients can both have a call
            // number 5. Matching the reply's destination with the caller keeps their answers
            // apart.
            return (r.genre == MessageDBus::Genre::retour || r.genre == MessageDBus::Genre::erreur) &&
                   r.numero_reponse == m->numero && r.destinataire == m->expediteur;
        });
        if (reponse != tous.end())
            appel.reponse = *reponse;
        resultat.push_back(std::move(appel));
    }
    return resultat;
}

std::vector<NotifyEnregistre> DemonNotificationsDeTest::notifications() const
{
    std::vector<NotifyEnregistre> resultat;
    for (const auto& [appel, reponse] : appels("Notify")) {
        NotifyEnregistre n;
        n.signature = appel.signature;
        n.expediteur = appel.expediteur;
        // The signature guarantees the eight arguments indexed below, 0 to 7: as is one argument,
        // the array of actions, and a{sv} another, the dictionary of hints.
        if (appel.signature == "susssasa{sv}i") {
            const auto& a = appel.arguments;
            n.app_name = a[0].texte;
            n.replaces_id = static_cast<std::uint32_t>(std::stoul(a[1].texte));
            n.app_icon = a[2].texte;
            n.summary = a[3].texte;
            n.body = a[4].texte;
            for (const auto& action : a[5].elements)
                n.actions.push_back(action.texte);
            for (const auto& entree : a[6].elements) {
                // A dictionary entry holds its key, then a variant whose single element is the
                // real value: urgency with the byte 2 is stored as {"y", "2"}.
                const ValeurDBus& contenu = entree.elements.at(1).elements.at(0);
                n.hints[entree.elements.at(0).texte] = {contenu.signature, contenu.texte};
            }
            n.expire_timeout = std::stoi(a[7].texte);
        }
        // A call with no recorded answer leaves both the id and the error unset.
        if (reponse && reponse->genre == MessageDBus::Genre::retour && reponse->signature == "u")
            n.id = static_cast<std::uint32_t>(std::stoul(reponse->arguments[0].texte));
        else if (reponse)
            n.erreur = reponse->erreur;
        resultat.push_back(std::move(n));
    }
    return resultat;
}

std::vector<std::uint32_t> DemonNotificationsDeTest::fermetures() const
{
    std::vector<std::uint32_t> ids;
    for (const auto& appel : appels("CloseNotification"))
        if (appel.appel.signature == "u")
            ids.push_back(static_cast<std::uint32_t>(std::stoul(appel.appel.arguments[0].texte)));
    return ids;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> DemonNotificationsDeTest::notifications_fermees() const
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> resultat;
    for (const auto& m : messages())
        if (m.genre == MessageDBus::Genre::signal && m.interface == SERVICE && m.membre == "NotificationClosed" &&
            m.signature == "uu")
            resultat.emplace_back(static_cast<std::uint32_t>(std::stoul(m.arguments[0].texte)),
                                  static_cast<std::uint32_t>(std::stoul(m.arguments[1].texte)));
    return resultat;
}

std::string DemonNotificationsDeTest::dunstctl(const std::vector<std::string>& arguments) const
{
    // genre_ is empty when no server runs, which differs from dunst too, so that case also throws.
    if (genre_ != Serveur::Genre::dunst)
        throw std::runtime_error("dunstctl without dunst");
    std::vector<std::string> commande{"dunstctl"};
    commande.insert(commande.end(), arguments.begin(), arguments.end());
    OptionsProcessus options;
    options.sortie_capturee = true;
    options.erreurs_capturees = true;
    options.environnement = environnement();
    ProcessusEnfant outil(commande, options);
    // The exit status is read only once the process has ended. The message uses the first
    // argument, so the list must not be empty.
    if (!outil.attendre(DEMARRAGE) || outil.statut() != 0)
        throw std::runtime_error("dunstctl " + arguments.front() + " failed: " + outil.erreurs());
    return outil.sortie();
}

int DemonNotificationsDeTest::affichees() const
{
    // The newline after the number is ignored by stoi.
    return std::stoi(dunstctl({"count", "displayed"}));
}

void DemonNotificationsDeTest::choisir_action(std::uint32_t id, const std::string& action) const
{
    const auto choix = dossier_ / "choix";
    // The wish must be in place before the menu opens, since the script reads it as soon as dunst
    // runs it. For notification 7 and the action default it is [7,default], the ending of dunst's
    // menu line.
    ecrire(choix, "[" + std::to_string(id) + "," + action + "]");
    dunstctl({"context"});
    // The menu program removes the wish once it has answered dunst.
    if (!attendre_que([&] { return !std::filesystem::exists(choix); }, DEMARRAGE))
        throw std::runtime_error("dunst did not run its menu: " + journaux());
}

std::string DemonNotificationsDeTest::journaux() const
{
    // The menu input holds the lines dunst offered, which shows whether the wanted action was
    // among them.
    return "server log:\n" + lire_fichier(dossier_ / "serveur.log") + "\nmenu input:\n" +
           lire_fichier(dossier_ / "menu.txt");
}

} // namespace zeltra::test
