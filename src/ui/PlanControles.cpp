/*
 * Polls the program's visible windows on a timer and turns them into a tab-separated text that a
 * test can read to find where to click. A tick runs ecrire(), which asks decrire() for the current
 * plan, compares it with the last one written and replaces the file when they differ. The helpers
 * above the class pick a widget's text and format one line. Everything touches live widgets, so it
 * runs on the GUI thread.
 */
#include "ui/PlanControles.h"

#include "ui/note/RappelDuControle.h"

#include "ui/GardeInterface.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace zeltra
{
namespace
{

// Tabs separate fields and newlines separate records, so either one inside a value would shift
// what a reader parses: "a\tb\nc" becomes "a b c".
QString champ(QString texte)
{
    return texte.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

QString texte_de(const QWidget& w)
{
    if (const auto* label = qobject_cast<const QLabel*>(&w))
        return label->text();
    if (const auto* bouton = qobject_cast<const QAbstractButton*>(&w))
        return bouton->text();
    // As shown: a key typed in a password field stays masked in the plan too.
    if (const auto* ligne = qobject_cast<const QLineEdit*>(&w))
        return ligne->displayText();
    if (const auto* liste = qobject_cast<const QComboBox*>(&w))
        return liste->currentText();
    if (const auto* nombre = qobject_cast<const QAbstractSpinBox*>(&w))
        return nombre->text();
    if (const auto* zone = qobject_cast<const QTextEdit*>(&w))
        return zone->toPlainText();
    if (const auto* zone = qobject_cast<const QPlainTextEdit*>(&w))
        return zone->toPlainText();
    // A message box is read by its message, its title being the program's.
    if (const auto* boite = qobject_cast<const QMessageBox*>(&w))
        return boite->text();
    return w.isWindow() ? w.windowTitle() : QString();
}

// The last two fields go through a single arg() call, which fills both at once. Chained calls
// would take a "%7" typed in the reminder for a place marker and put the control's text there.
QString ligne(const QString& nom, const QRect& ecran, const QString& rappel, const QString& texte)
{
    return QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
        .arg(champ(nom))
        .arg(ecran.x())
        .arg(ecran.y())
        .arg(ecran.width())
        .arg(ecran.height())
        .arg(champ(rappel), champ(texte));
}

} // namespace

PlanControles::PlanControles(std::filesystem::path chemin) : chemin_(std::move(chemin))
{
    // The first plan is written one period after construction, not by the constructor. garde()
    // keeps a failure in a tick from reaching Qt's event loop, and the timer keeps running after
    // it.
    minuterie_.setInterval(PERIODE_MS);
    QObject::connect(&minuterie_, &QTimer::timeout, this, [this] { garde([this] { ecrire(); }); });
    minuterie_.start();
}

QString PlanControles::decrire() const
{
    QString plan;
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        if (!fenetre->isVisible())
            continue;
        // Both the origin and the size leave out the window manager's frame, so the rectangle
        // covers the client area.
        const QRect cadre(fenetre->mapToGlobal(QPoint(0, 0)), fenetre->size());
        plan += ligne(fenetre->objectName(), cadre, {}, texte_de(*fenetre));
        // Menu items are actions, not child widgets, so the search below would miss them. Their
        // geometry is relative to the menu and has to be mapped to the screen.
        if (const auto* menu = qobject_cast<const QMenu*>(fenetre)) {
            for (QAction* action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QRect zone = menu->actionGeometry(action);
                plan += ligne(QStringLiteral("action"), QRect(menu->mapToGlobal(zone.topLeft()), zone.size()), {},
                              action->text());
            }
        }
        // The search is recursive and also finds dialogs parented to this window, with their
        // contents. The window() test drops those, since they are listed under their own top-level
        // window.
        for (QWidget* w : fenetre->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")) || !w->isVisible() ||
                w->window() != fenetre)
                continue;
            // Only the part a click can reach: a row scrolled out of view is not there.
            const QRect visible = w->visibleRegion().boundingRect();
            if (visible.isEmpty())
                continue;
            // A control 40 pixels high at y 500 whose top 10 pixels are scrolled away is listed at
            // y 510 with height 30.
            plan += ligne(w->objectName(), QRect(w->mapToGlobal(visible.topLeft()), visible.size()),
                          rappel_du_controle(*w), texte_de(*w));
        }
    }
    // Where the keyboard goes: its control's name as the text.
    if (QWidget* clavier = QApplication::focusWidget(); clavier != nullptr && clavier->isVisible())
        plan += ligne(QStringLiteral("focus"), QRect(clavier->mapToGlobal(QPoint(0, 0)), clavier->size()),
                      rappel_du_controle(*clavier), clavier->objectName());
    return plan;
}

void PlanControles::ecrire()
{
    const QString plan = decrire();
    // The first comparison is against an empty string, so no file appears until some window is
    // visible.
    if (plan == dernier_)
        return;
    // Written aside and renamed over, so a reader never sees half a plan.
    const QString cible = QString::fromStdString(chemin_.string());
    const QString provisoire = cible + QStringLiteral(".tmp");
    QFile fichier(provisoire);
    if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    fichier.write(plan.toUtf8());
    fichier.close();
    std::error_code erreur;
    // The error_code overload reports failure without throwing. dernier_ changes after a
    // successful rename, so a failed one is tried again at the next tick even if the plan stays
    // the same.
    std::filesystem::rename(provisoire.toStdString(), chemin_, erreur);
    if (!erreur)
        dernier_ = plan;
}

} // namespace zeltra
