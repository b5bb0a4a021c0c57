#pragma once

#include "platform/processus/ProcessusEnfant.h"
#include "support/MessagesDBus.h"
#include "support/RepertoireTemporaire.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zeltra::test
{

// A hint of a recorded notification: its D-Bus type and its value as text.
struct Indice {
    std::string signature; // "y" for a byte, "b", "s"
    std::string valeur;    // "2", "true", "zeltra-memo"
    bool operator==(const Indice&) const = default;
};

// One Notify call as the bus carried it.
struct NotifyEnregistre {
    std::string signature; // of the whole call; the fields below are read only when it is "susssasa{sv}i"
    std::string expediteur;
    std::string app_name;
    std::uint32_t replaces_id = 0;
    std::string app_icon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
    std::map<std::string, Indice> hints;
    std::int32_t expire_timeout = -1;
    std::optional<std::uint32_t> id; // the server's answer, once recorded
    std::string erreur;              // or its error's name
};

// One call to the notification server and its answer, once recorded.
struct AppelEnregistre {
    MessageDBus appel;
    std::optional<MessageDBus> reponse; // a method return or an error
};

// A desktop for the notification tests, all in a temporary folder: a private
// session bus of its own (dbus-daemon with its own configuration, which
// starts nothing by itself), every message on it recorded by dbus-monitor,
// and a notification server of one's choosing: dunst on the current DISPLAY,
// the fake server of the tests (capabilities and a reply delay of one's
// choosing), or none. Everything is stopped, with bounded waits, on
// destruction. Throws std::runtime_error when one of them does not start.
class DemonNotificationsDeTest
{
public:
    struct Serveur {
        enum class Genre { dunst, factice };
        Genre genre = Genre::dunst;
        // The fake server's: what GetCapabilities answers, and how long it
        // waits before answering any call.
        std::vector<std::string> capacites{"actions", "body", "body-markup"};
        std::chrono::milliseconds delai{0};
    };
    static Serveur dunst() { return {}; }
    static Serveur factice(std::vector<std::string> capacites, std::chrono::milliseconds delai = {})
    {
        return {Serveur::Genre::factice, std::move(capacites), delai};
    }

    // The bus and its recording, with `serveur` once it owns its name.
    explicit DemonNotificationsDeTest(std::optional<Serveur> serveur = dunst());
    ~DemonNotificationsDeTest();
    DemonNotificationsDeTest(const DemonNotificationsDeTest&) = delete;
    DemonNotificationsDeTest& operator=(const DemonNotificationsDeTest&) = delete;

    // The bus's address, for DBUS_SESSION_BUS_ADDRESS.
    const std::string& adresse() const { return adresse_; }
    // DBUS_SESSION_BUS_ADDRESS for a child process (ProcessusEnfant's options).
    std::vector<std::pair<std::string, std::string>> environnement() const;
    // Sets DBUS_SESSION_BUS_ADDRESS in this process.
    void exporter_adresse() const;

    // Starts a server (none may be running) and waits until it owns
    // org.freedesktop.Notifications; stops the one running.
    void demarrer_serveur(const Serveur& serveur);
    void arreter_serveur();

    // What the bus carried so far, read again from the recording.
    std::vector<MessageDBus> messages() const;
    // The calls of `methode` to org.freedesktop.Notifications, in order.
    std::vector<AppelEnregistre> appels(const std::string& methode) const;
    std::vector<NotifyEnregistre> notifications() const;
    // The ids of the CloseNotification calls.
    std::vector<std::uint32_t> fermetures() const;
    // The NotificationClosed signals: the id and the reason.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> notifications_fermees() const;

    // dunst only: how many notifications it shows now (dunstctl count displayed).
    int affichees() const;
    // dunst only: picks the action `action` ("default" or another key) of
    // notification `id` in dunst's context menu, as a person would; returns
    // once dunst has run its menu.
    void choisir_action(std::uint32_t id, const std::string& action) const;

    // The servers' output so far, for a failure's message.
    std::string journaux() const;

private:
    ProcessusEnfant lancer(const std::string& ligne) const;
    void attendre_marque();
    std::string dunstctl(const std::vector<std::string>& arguments) const;

    RepertoireTemporaire dossier_;
    std::string adresse_;
    std::unique_ptr<ProcessusEnfant> bus_;
    std::unique_ptr<ProcessusEnfant> enregistreur_;
    std::unique_ptr<ProcessusEnfant> serveur_;
    std::optional<Serveur::Genre> genre_;
};

} // namespace zeltra::test
