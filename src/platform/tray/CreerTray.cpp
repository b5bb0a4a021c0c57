/*
 * Tries to build the system tray and falls back to the plain Tray: an unmet condition is thrown as
 * TrayIndisponible inside the same try as the construction, so both kinds of failure meet in the
 * handlers below, which log one line.
 */
#include "platform/tray/CreerTray.h"

#include "log/Journal.h"
#include "log/SystemeJournal.h"
#include "platform/tray/TrayIndisponible.h"
#include "platform/tray/TraySysteme.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <typeinfo>
#include <utility>

namespace zeltra
{
namespace
{

void sans_tray(const std::string& genre)
{
    journal(JOURNAL_TRAY)
        .info("pas d'icône de zone de notification ({}) : menu et « pinola afficher » restent disponibles", genre);
}

} // namespace

std::unique_ptr<Tray> creer_tray(const std::filesystem::path& icone, PuitsCommandes puits)
{
    try {
        // The tray's menu is a widget: a QGuiApplication is not enough.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
            throw TrayIndisponible("AffichageAbsent");
        // Asked after the QApplication check, since Qt's GUI calls need an application object.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            throw TrayIndisponible("ZoneNotificationAbsente");
        return std::make_unique<TraySysteme>(icone, std::move(puits));
    } catch (const TrayIndisponible& e) {
        sans_tray(e.what());
    } catch (const std::exception& e) {
        // Logs the exception's type, leaving its message out.
        sans_tray(systeme_journal::nom_type(typeid(e)));
    } catch (...) {
        sans_tray("?");
    }
    // Reached only through a handler; success has already returned.
    return std::make_unique<Tray>();
}

} // namespace zeltra
