// A notification server for the tests, on the session bus that
// DBUS_SESSION_BUS_ADDRESS names: org.freedesktop.Notifications at
// /org/freedesktop/Notifications with GetCapabilities, Notify,
// CloseNotification and GetServerInformation as the desktop notifications'
// protocol (version 1.2) has them, and NotificationClosed sent to the caller
// that closes one.
//   --capacites a,b,c   what GetCapabilities answers (none when empty)
//   --delai-ms N        every answer waits that long (a delayed reply)
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <set>
#include <utility>

namespace
{

const QString SERVICE = QStringLiteral("org.freedesktop.Notifications");
const QString CHEMIN = QStringLiteral("/org/freedesktop/Notifications");
const QString INTERFACE = QStringLiteral("org.freedesktop.Notifications");

class ServeurNotificationsFactice final : public QDBusVirtualObject
{
public:
    ServeurNotificationsFactice(QStringList capacites, int delai_ms)
        : capacites_(std::move(capacites)), delai_ms_(delai_ms)
    {
    }

    QString introspect(const QString& /*chemin*/) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connexion) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage || message.interface() != INTERFACE)
            return false;
        // Qt would answer at once otherwise.
        message.setDelayedReply(true);
        const QString methode = message.member();
        const QString signature = message.signature();
        const QList<QVariant> arguments = message.arguments();
        QList<QDBusMessage> envois;
        if (methode == QLatin1String("GetCapabilities") && signature.isEmpty()) {
            envois << message.createReply(QVariant(capacites_));
        } else if (methode == QLatin1String("GetServerInformation") && signature.isEmpty()) {
            envois << message.createReply({QStringLiteral("serveur-factice"), QStringLiteral("zeltra-tests"),
                                           QStringLiteral("1"), QStringLiteral("1.2")});
        } else if (methode == QLatin1String("Notify") && signature == QLatin1String("susssasa{sv}i")) {
            // A replacement keeps the id of the notification it replaces.
            const uint remplace = arguments.at(1).toUInt();
            const uint id = remplace != 0 && ouvertes_.contains(remplace) ? remplace : ++dernier_id_;
            ouvertes_.insert(id);
            envois << message.createReply(QVariant::fromValue(id));
        } else if (methode == QLatin1String("CloseNotification") && signature == QLatin1String("u")) {
            const uint id = arguments.at(0).toUInt();
            if (ouvertes_.erase(id) == 0) {
                envois << message.createErrorReply(QStringLiteral("org.freedesktop.Notifications.Error.NoSuchId"),
                                                   QStringLiteral("no notification %1").arg(id));
            } else {
                // 3: closed by a call to CloseNotification.
                QDBusMessage signal = QDBusMessage::createTargetedSignal(message.service(), CHEMIN, INTERFACE,
                                                                         QStringLiteral("NotificationClosed"));
                signal << id << 3u;
                envois << message.createReply() << signal;
            }
        } else {
            envois << message.createErrorReply(QDBusError::UnknownMethod,
                                               QStringLiteral("%1(%2) is not known").arg(methode, signature));
        }
        QTimer::singleShot(delai_ms_, [connexion, envois] {
            for (const auto& envoi : envois)
                connexion.send(envoi);
        });
        return true;
    }

private:
    const QStringList capacites_;
    const int delai_ms_;
    uint dernier_id_ = 0;
    std::set<uint> ouvertes_;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QStringList capacites;
    int delai_ms = 0;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--capacites"))
            capacites = arguments[i + 1].split(u',', Qt::SkipEmptyParts);
        else if (arguments[i] == QLatin1String("--delai-ms"))
            delai_ms = arguments[i + 1].toInt();
    }
    ServeurNotificationsFactice serveur(capacites, delai_ms);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(CHEMIN, &serveur, QDBusConnection::SingleNode) || !bus.registerService(SERVICE)) {
        std::fprintf(stderr, "serveur-notifications-factice: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return QCoreApplication::exec();
}
