/*
 * Keeps a Qt tray icon and its menu alive between demarrer and arreter. The constructor only loads
 * the image; demarrer builds the menu, then the icon that refers to it. arreter releases them in
 * reverse order, and also serves the destructor and a failed start. A null icone_ marks the tray
 * as stopped: bulle then does nothing.
 */
#include "platform/tray/TraySysteme.h"

#include "log/Journal.h"
#include "platform/tray/TrayIndisponible.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <utility>

namespace zeltra
{

TraySysteme::TraySysteme(const std::filesystem::path& icone, PuitsCommandes puits) : puits_(std::move(puits))
{
    const QPixmap image(QString::fromStdString(icone.string()));
    if (image.isNull())
        throw TrayIndisponible("IconeIllisible");
    image_ = QIcon(image);
}

TraySysteme::~TraySysteme()
{
    arreter();
}

std::string TraySysteme::nom() const
{
    return "qt-" + QGuiApplication::platformName().toStdString();
}

void TraySysteme::demarrer()
{
    if (icone_)
        return;
    try {
        menu_ = std::make_unique<MenuTray>(puits_);
        icone_ = std::make_unique<QSystemTrayIcon>(image_);
        icone_->setObjectName(QStringLiteral("zeltra-memo"));
        icone_->setToolTip(QString::fromUtf8(TITRE));
        icone_->setContextMenu(menu_->menu());
        // A click on the icon itself runs the default item.
        QObject::connect(icone_.get(), &QSystemTrayIcon::activated, icone_.get(),
                         [puits = puits_](QSystemTrayIcon::ActivationReason raison) {
                             // Other reasons, such as Context (the right click that asks for the
                             // menu), must not run the default item.
                             if (raison != QSystemTrayIcon::Trigger && raison != QSystemTrayIcon::DoubleClick)
                                 return;
                             // Nothing may be thrown out of a slot: Qt does not support exceptions
                             // crossing its signal delivery.
                             try {
                                 puits(std::string(MOT_DEFAUT));
                             } catch (...) {
                                 journaliser_echec(journal(JOURNAL_TRAY), spdlog::level::err, "erreur d'interface");
                             }
                         });
        icone_->show();
    } catch (...) {
        journaliser_echec(journal(JOURNAL_TRAY), spdlog::level::warn, "zone de notification indisponible");
        // Undoes a half-built start: with icone_ left set, the guard at the top would turn a later
        // call into a no-op.
        arreter();
    }
}

void TraySysteme::bulle(const std::string& titre, const std::string& texte)
{
    if (icone_)
        icone_->showMessage(QString::fromStdString(titre), QString::fromStdString(texte), QSystemTrayIcon::Information,
                            DUREE_BULLE_MS);
}

void TraySysteme::arreter() noexcept
{
    try {
        if (icone_)
            icone_->hide();
    } catch (...) {
    }
    // The icon goes first: it refers to the menu.
    icone_.reset();
    menu_.reset();
}

} // namespace zeltra
