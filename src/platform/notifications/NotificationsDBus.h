#pragma once

#include "platform/notifications/NotificationsBureau.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDBusError;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace zeltra
{

// The desktop's notifications through org.freedesktop.Notifications on the
// session bus. Nothing happens before the first `montrer`, which opens the
// connection; every call to the server is asynchronous, so a server that
// answers late or never never holds the GUI thread. The server's
// capabilities are asked once; notifications shown before they are known
// wait in a small queue. A desktop without a bus or a server gets one INFO
// line and nothing else; later rings try again, without logging again.
class NotificationsDBus final : public QObject, public NotificationsBureau
{
    Q_OBJECT

public:
    static constexpr const char* NOM_APPLICATION = "Zeltra Memo";
    static constexpr const char* ICONE = "zeltra-memo";
    // How long the server has to answer one call before it counts as absent.
    static constexpr int DELAI_REPONSE_MS = 10000;
    // The notifications waiting for the capabilities, at most.
    static constexpr std::size_t ATTENTE_MAX = 32;

    explicit NotificationsDBus(Reponses reponses);
    ~NotificationsDBus() override;

    void montrer(const Avis& avis) override;
    void fermer(const std::string& cle) override;

private slots:
    // The server's signals, which it sends to the connection that sent Notify.
    void action_invoquee(uint id, const QString& action);
    void notification_fermee(uint id, uint raison);

private:
    // One reminder's notification as the server knows it.
    struct Suivi {
        uint id = 0;                 // the server's id, 0 before its first answer
        bool en_vol = false;         // a Notify awaits its answer
        bool fermer_apres = false;   // withdrawn while in flight: closed once its id is known
        std::optional<Avis> suivant; // shown again while in flight: sent once its id is known
    };
    // A notification waiting for the capabilities, and the number of the
    // first request of them it may be dropped with: one sent after it came.
    struct EnAttente {
        Avis avis;
        std::uint64_t demande;
    };
    enum class Capacites { inconnues, demandees, connues };

    // Throws NotificationsIndisponibles when there is no bus to reach.
    void connecter();
    void demander_capacites();
    void capacites_recues(std::uint64_t demande, QDBusPendingCallWatcher& reponse);
    void envoyer(const Avis& avis);
    void notify_recu(const std::string& cle, QDBusPendingCallWatcher& reponse);
    void fermer_id(uint id);
    // The server changed hands or left: what the old one said no longer holds.
    void serveur_change();
    void indisponible(const QString& pourquoi);
    void repondre(const std::function<void(const std::string&)>& reponse, uint id);

    Reponses reponses_;
    const QString nom_connexion_;
    std::optional<QDBusConnection> connexion_;
    std::unique_ptr<QDBusServiceWatcher> surveillance_;
    Capacites capacites_ = Capacites::inconnues;
    std::uint64_t demandes_ = 0;
    bool actions_ = false;
    bool balisage_ = false;
    std::vector<EnAttente> en_attente_;
    std::map<std::string, Suivi> suivis_;
    std::map<uint, std::string> cles_; // the server's id to the reminder's key
    bool signale_ = false;             // the INFO line was written
};

} // namespace zeltra
