#include "ui/parametres/OuvrirParametres.h"

#include "ui/GardeInterface.h"
#include "ui/parametres/FenetreParametres.h"
#include "ui/parametres/MaintienPlace.h"

#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace zeltra
{
namespace
{

// The one settings window; QPointer forgets it once it is destroyed.
QPointer<FenetreParametres>& instance()
{
    static QPointer<FenetreParametres> fenetre;
    return fenetre;
}

FenetreParametres* construire(QWidget* racine, ContexteParametres contexte);

// Room left for the window manager's frame around the window.
constexpr int CADRE_PX = 16;
constexpr int ECART_PX = 8;

// Beside the note rather than over it, right of it when the screen has room,
// else left of it, so the user sees the reminders while changing settings.
// Without room on either side it covers as little of the note as it can,
// against the edge of the wider side; it never leaves the screen. Left to the
// window manager when the note is hidden.
void placer_a_cote(FenetreParametres& fenetre, const QWidget* racine)
{
    if (racine == nullptr || !racine->isVisible() || racine->screen() == nullptr)
        return;
    fenetre.adjustSize();
    const QRect ecran = racine->screen()->availableGeometry();
    const QRect note = racine->frameGeometry();
    const QSize taille = fenetre.size() + QSize(CADRE_PX, 2 * CADRE_PX);
    // Room on each side for the window and a gap from the note.
    const int place_a_droite = ecran.right() - note.right() - ECART_PX;
    const int place_a_gauche = note.left() - ecran.left() - ECART_PX;
    int x = 0;
    if (place_a_droite >= taille.width())
        x = note.right() + 1 + ECART_PX;
    else if (place_a_gauche >= taille.width())
        x = note.left() - ECART_PX - taille.width();
    else if (place_a_droite >= place_a_gauche)
        x = ecran.right() + 1 - taille.width();
    else
        x = ecran.left();
    x = std::max(ecran.left(), std::min(x, ecran.right() + 1 - taille.width()));
    const int y = std::clamp(note.top(), ecran.top(), std::max(ecran.top(), ecran.bottom() + 1 - taille.height()));
    fenetre.move(x, y);
}

// Builds the window again with the same arguments, in the language now in
// force, where the old one stood; the old one goes.
void recharger_fenetre(FenetreParametres* ancienne)
{
    const QPoint position = ancienne->pos();
    const QPoint coin = ancienne->geometry().topLeft();
    auto* nouvelle = construire(ancienne->parentWidget(), ancienne->contexte());
    // Placed before it is shown, so it never appears elsewhere; negative
    // coordinates (a window partly off the left edge) are kept as they are.
    nouvelle->move(position);
    delete ancienne;
    new MaintienPlace(nouvelle, coin);
    nouvelle->show();
    nouvelle->raise();
    nouvelle->activateWindow();
}

// The old window is still inside its radio button's click: it is replaced
// from the event loop, once that click is over.
void planifier_rechargement(FenetreParametres& fenetre)
{
    QTimer::singleShot(0, &fenetre, [ancienne = &fenetre] { garde([&] { recharger_fenetre(ancienne); }); });
}

FenetreParametres* construire(QWidget* racine, ContexteParametres contexte)
{
    auto* fenetre = new FenetreParametres(racine, std::move(contexte), planifier_rechargement);
    instance() = fenetre;
    return fenetre;
}

} // namespace

FenetreParametres* ouvrir_parametres(QWidget* racine, ContexteParametres contexte)
{
    if (FenetreParametres* ouverte = instance(); ouverte != nullptr && ouverte->isVisible()) {
        // Minimised, it would be raised where nobody sees it.
        ouverte->setWindowState(ouverte->windowState() & ~Qt::WindowMinimized);
        ouverte->raise();
        ouverte->activateWindow();
        return ouverte;
    }
    // One that exists without being shown is not reused: it may have been
    // built for another root or configuration.
    delete instance().data();
    auto* fenetre = construire(racine, std::move(contexte));
    placer_a_cote(*fenetre, racine);
    fenetre->show();
    fenetre->raise();
    fenetre->activateWindow();
    return fenetre;
}

FenetreParametres* parametres_ouverts()
{
    FenetreParametres* fenetre = instance();
    return fenetre != nullptr && fenetre->isVisible() ? fenetre : nullptr;
}

} // namespace zeltra
