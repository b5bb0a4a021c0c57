/*
 * Builds the tray's QMenu from the MENU table and keeps its labels in step with the language. A
 * chosen action sends its word to the sink. Relabelling goes through retraduire, which runs at
 * construction, at each opening and after a language change. The language listener holds only a
 * weak token, so it cannot reach a destroyed menu.
 */
#include "platform/tray/MenuTray.h"

#include "i18n/Traduction.h"
#include "log/Journal.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMetaObject>
#include <QString>

namespace zeltra
{
namespace
{

// For example "R&D" is stored as "R&&D", which Qt displays as "R&D".
QString libelle(const std::string& texte)
{
    // A lone "&" would turn the next letter into a shortcut.
    return QString::fromStdString(texte).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

MenuTray::MenuTray(PuitsCommandes puits) : menu_(std::make_unique<QMenu>())
{
    menu_->setObjectName(QStringLiteral("menu-tray"));
    for (const auto& entree : MENU) {
        QAction* action = menu_->addAction(QString());
        action->setObjectName(QString::fromUtf8(entree.mot.data(), static_cast<qsizetype>(entree.mot.size())));
        // The word is copied into the lambda, and an exception from the sink is logged here
        // because it must not travel through Qt's signal delivery.
        QObject::connect(action, &QAction::triggered, menu_.get(), [puits, mot = std::string(entree.mot)] {
            try {
                puits(mot);
            } catch (...) {
                journaliser_echec(journal(JOURNAL_TRAY), spdlog::level::err, "erreur d'interface");
            }
        });
        // A callable is kept rather than its present text, so retraduire can ask again; the action
        // pointer stays valid because the menu owns it.
        libelles_.emplace_back(action, texte_menu(entree.cle));
        if (entree.mot == MOT_DEFAUT)
            menu_->setDefaultAction(action);
        if (entree.separateur_apres)
            menu_->addSeparator();
    }
    retraduire();
    QObject::connect(menu_.get(), &QMenu::aboutToShow, menu_.get(), [this] { retraduire(); });

    jeton_ = std::make_shared<MenuTray*>(this);
    sur_changement([faible = std::weak_ptr<MenuTray*>(jeton_)](const std::string&) {
        auto* application = QCoreApplication::instance();
        if (application == nullptr || faible.expired())
            return;
        // The language may change on any thread; the menu is relabelled on
        // the GUI thread, if it still exists by then.
        QMetaObject::invokeMethod(
            application,
            [faible] {
                if (const auto jeton = faible.lock())
                    (*jeton)->retraduire();
            },
            Qt::QueuedConnection);
    });
}

MenuTray::~MenuTray()
{
    // Expiring the token first turns relabelling calls still queued into no-ops.
    jeton_.reset();
}

void MenuTray::retraduire()
{
    for (const auto& [action, texte] : libelles_)
        action->setText(libelle(texte()));
}

} // namespace zeltra
