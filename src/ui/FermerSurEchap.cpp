/*
 * Binds Escape to closing a window, with the shortcut owned by that window.
 */
#include "ui/FermerSurEchap.h"

#include "ui/GardeInterface.h"

#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWidget>

namespace zeltra
{

void fermer_sur_echap(QWidget* fenetre)
{
    auto* raccourci = new QShortcut(QKeySequence(Qt::Key_Escape), fenetre);
    raccourci->setContext(Qt::WindowShortcut);
    // Turns null if the window is destroyed first, and close() is then skipped.
    const QPointer<QWidget> cible = fenetre;
    QObject::connect(raccourci, &QShortcut::activated, fenetre, [cible] {
        garde([&cible] {
            if (cible)
                cible->close();
        });
    });
}

} // namespace zeltra
