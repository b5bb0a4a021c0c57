#include "platform/notifications/NotificationsDBus.h"

#include "log/Journal.h"
#include "platform/notifications/NotificationsIndisponibles.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <utility>

namespace zeltra
{
namespace
{

const QString SERVICE = QStringLiteral("org.freedesktop.Notifications");
const QString CHEMIN = QStringLiteral("/org/freedesktop/Notifications");
const QString INTERFACE = QStringLiteral("org.freedesktop.Notifications");

QString qt(const std::string& texte)
{
    return QString::fromStdString(texte);
}

QDBusMessage appel(const QString& methode)
{
    return QDBusMessage::createMethodCall(SERVICE, CHEMIN, INTERFACE, methode);
}

// The body in the server's markup, where it reads markup: the text stays text.
QString echapper(QString texte)
{
    return texte.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

QString pourquoi(const QDBusError& erreur)
{
    return erreur.message().isEmpty() ? erreur.name() : erreur.message();
}

} // namespace

NotificationsDBus::NotificationsDBus(Reponses reponses)
    : reponses_(std::move(reponses)),
      nom_connexion_(QStringLiteral("zeltra-memo-notifications-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
{
}

NotificationsDBus::~NotificationsDBus()
{
    surveillance_.reset();
    if (connexion_) {
        connexion_.reset();
        QDBusConnection::disconnectFromBus(nom_connexion_);
    }
}

void NotificationsDBus::connecter()
{
    // Qt's D-Bus needs the application's event loop to deliver its answers.
    if (QCoreApplication::instance() == nullptr)
        throw NotificationsIndisponibles("pas de boucle d'événements");
    // The address as the environment gives it now: libdbus would keep the
    // first one it read for the whole process. Without one, libdbus looks
    // where a session keeps its bus.
    const QByteArray adresse = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    QDBusConnection connexion = adresse.isEmpty()
                                    ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, nom_connexion_)
                                    : QDBusConnection::connectToBus(QString::fromLocal8Bit(adresse), nom_connexion_);
    if (!connexion.isConnected()) {
        const QString raison = pourquoi(connexion.lastError());
        // A failed connection keeps its name: the next try must find it free.
        QDBusConnection::disconnectFromBus(nom_connexion_);
        throw NotificationsIndisponibles(raison.isEmpty() ? "pas de bus de session" : raison.toStdString());
    }
    // Servers send these to the connection that sent Notify, hence this one.
    connexion.connect(SERVICE, CHEMIN, INTERFACE, QStringLiteral("ActionInvoked"), this,
                      SLOT(action_invoquee(uint, QString)));
    connexion.connect(SERVICE, CHEMIN, INTERFACE, QStringLiteral("NotificationClosed"), this,
                      SLOT(notification_fermee(uint, uint)));
    surveillance_ = std::make_unique<QDBusServiceWatcher>(SERVICE, connexion, QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(surveillance_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
                     [this] { serveur_change(); });
    connexion_ = connexion;
}

void NotificationsDBus::montrer(const Avis& avis)
{
    if (!connexion_) {
        try {
            connecter();
        } catch (const NotificationsIndisponibles& e) {
            indisponible(QString::fromStdString(e.what()));
            return;
        }
    }
    if (capacites_ == Capacites::connues) {
        envoyer(avis);
        return;
    }
    // Only the latest of a reminder waits, and only the latest few.
    std::erase_if(en_attente_, [&](const EnAttente& e) { return e.avis.cle == avis.cle; });
    if (en_attente_.size() >= ATTENTE_MAX)
        en_attente_.erase(en_attente_.begin());
    en_attente_.push_back({avis, demandes_ + 1});
    if (capacites_ == Capacites::inconnues)
        demander_capacites();
}

void NotificationsDBus::fermer(const std::string& cle)
{
    std::erase_if(en_attente_, [&](const EnAttente& e) { return e.avis.cle == cle; });
    const auto suivi = suivis_.find(cle);
    if (suivi == suivis_.end())
        return;
    if (suivi->second.en_vol) {
        suivi->second.fermer_apres = true;
        suivi->second.suivant.reset();
        return;
    }
    fermer_id(suivi->second.id);
    cles_.erase(suivi->second.id);
    suivis_.erase(suivi);
}

void NotificationsDBus::demander_capacites()
{
    capacites_ = Capacites::demandees;
    const std::uint64_t demande = ++demandes_;
    auto* reponse = new QDBusPendingCallWatcher(
        connexion_->asyncCall(appel(QStringLiteral("GetCapabilities")), DELAI_REPONSE_MS), this);
    QObject::connect(reponse, &QDBusPendingCallWatcher::finished, this, [this, demande](QDBusPendingCallWatcher* r) {
        r->deleteLater();
        capacites_recues(demande, *r);
    });
}

void NotificationsDBus::capacites_recues(std::uint64_t demande, QDBusPendingCallWatcher& reponse)
{
    const QDBusPendingReply<QStringList> capacites = reponse;
    if (capacites.isError()) {
        capacites_ = Capacites::inconnues;
        indisponible(pourquoi(capacites.error()));
        // A ring that came while this request was on its way has not had its
        // own try yet: a server started meanwhile may be there for it.
        std::erase_if(en_attente_, [&](const EnAttente& e) { return e.demande <= demande; });
        if (!en_attente_.empty())
            demander_capacites();
        return;
    }
    actions_ = capacites.value().contains(QStringLiteral("actions"));
    balisage_ = capacites.value().contains(QStringLiteral("body-markup"));
    capacites_ = Capacites::connues;
    const auto attente = std::exchange(en_attente_, {});
    for (const auto& e : attente)
        envoyer(e.avis);
}

void NotificationsDBus::envoyer(const Avis& avis)
{
    Suivi& suivi = suivis_[avis.cle];
    // One Notify at a time per reminder, so that the next one replaces the
    // id the server gives this one instead of showing a second notification.
    if (suivi.en_vol) {
        suivi.suivant = avis;
        suivi.fermer_apres = false;
        return;
    }
    QStringList actions;
    if (actions_)
        actions << QStringLiteral("default") << qt(avis.titre) << QStringLiteral("terminer")
                << qt(avis.libelle_terminer) << QStringLiteral("reporter") << qt(avis.libelle_reporter);
    QVariantMap indices;
    indices.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(avis.urgent ? 2 : 1));
    indices.insert(QStringLiteral("desktop-entry"), QStringLiteral("zeltra-memo"));
    indices.insert(QStringLiteral("suppress-sound"), avis.sans_son);
    QDBusMessage message = appel(QStringLiteral("Notify"));
    message << QString::fromUtf8(NOM_APPLICATION) << suivi.id << QString::fromUtf8(ICONE) << qt(avis.titre)
            << (balisage_ ? echapper(qt(avis.texte)) : qt(avis.texte)) << actions << indices
            << static_cast<int>(0); // never expires: the reminder withdraws it
    suivi.en_vol = true;
    auto* reponse = new QDBusPendingCallWatcher(connexion_->asyncCall(message, DELAI_REPONSE_MS), this);
    QObject::connect(reponse, &QDBusPendingCallWatcher::finished, this,
                     [this, cle = avis.cle](QDBusPendingCallWatcher* r) {
                         r->deleteLater();
                         notify_recu(cle, *r);
                     });
}

void NotificationsDBus::notify_recu(const std::string& cle, QDBusPendingCallWatcher& reponse)
{
    const QDBusPendingReply<uint> id = reponse;
    const auto trouve = suivis_.find(cle);
    if (trouve == suivis_.end()) {
        // Forgotten meanwhile (the server changed hands): nothing to keep.
        if (id.isValid())
            fermer_id(id.value());
        return;
    }
    Suivi& suivi = trouve->second;
    suivi.en_vol = false;
    std::optional<Avis> suivant = std::exchange(suivi.suivant, std::nullopt);
    if (id.isError()) {
        indisponible(pourquoi(id.error()));
        // The server may be gone: the next ring asks again who is there.
        if (capacites_ == Capacites::connues)
            capacites_ = Capacites::inconnues;
        if (suivi.fermer_apres || suivi.id == 0) {
            fermer_id(suivi.id);
            cles_.erase(suivi.id);
            suivis_.erase(trouve);
        }
    } else {
        // A server may answer a replacement with a new id; the old one is gone.
        if (suivi.id != 0 && suivi.id != id.value())
            cles_.erase(suivi.id);
        suivi.id = id.value();
        cles_[suivi.id] = cle;
        if (suivi.fermer_apres && !suivant) {
            fermer_id(suivi.id);
            cles_.erase(suivi.id);
            suivis_.erase(trouve);
        }
    }
    if (suivant)
        montrer(*suivant);
}

void NotificationsDBus::fermer_id(uint id)
{
    if (id == 0 || !connexion_)
        return;
    // Nothing to do with the answer: a notification already gone is as good.
    QDBusMessage message = appel(QStringLiteral("CloseNotification"));
    message << id;
    connexion_->send(message);
}

void NotificationsDBus::serveur_change()
{
    cles_.clear();
    for (auto suivi = suivis_.begin(); suivi != suivis_.end();) {
        if (suivi->second.en_vol) {
            suivi->second.id = 0;
            ++suivi;
        } else {
            suivi = suivis_.erase(suivi);
        }
    }
    if (capacites_ == Capacites::connues)
        capacites_ = Capacites::inconnues;
}

void NotificationsDBus::action_invoquee(uint id, const QString& action)
{
    if (action == QLatin1String("default"))
        repondre(reponses_.ouvrir, id);
    else if (action == QLatin1String("terminer"))
        repondre(reponses_.terminer, id);
    else if (action == QLatin1String("reporter"))
        repondre(reponses_.reporter, id);
}

void NotificationsDBus::notification_fermee(uint id, uint /*raison*/)
{
    const auto cle = cles_.find(id);
    if (cle == cles_.end())
        return;
    // Once closed, its id is the server's to give again: a later ring of this
    // reminder starts a new notification rather than replace a stranger's.
    const auto suivi = suivis_.find(cle->second);
    cles_.erase(cle);
    if (suivi == suivis_.end() || suivi->second.id != id)
        return;
    if (suivi->second.en_vol)
        suivi->second.id = 0;
    else
        suivis_.erase(suivi);
}

void NotificationsDBus::repondre(const std::function<void(const std::string&)>& reponse, uint id)
{
    const auto cle = cles_.find(id);
    if (cle == cles_.end() || !reponse)
        return;
    // A copy: the answer may withdraw this very notification.
    const std::string copie = cle->second;
    try {
        reponse(copie);
    } catch (...) {
        journaliser_echec(journal(), spdlog::level::warn, "réponse à une notification en échec");
    }
}

void NotificationsDBus::indisponible(const QString& raison)
{
    if (signale_)
        return;
    signale_ = true;
    journal().info("notifications du bureau indisponibles : {}", raison.toStdString());
}

} // namespace zeltra
