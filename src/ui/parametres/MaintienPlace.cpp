#include "ui/parametres/MaintienPlace.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zeltra
{
namespace
{

constexpr int DUREE_MS = 5000;
// A window manager's answers to a new window come in a burst; this long
// without one at the right place, the place is taken.
constexpr int CALME_MS = 500;
// Each correction brings one move back; a window manager refusing the place
// must not make them endless.
constexpr int ESSAIS_MAX = 8;

} // namespace

MaintienPlace::MaintienPlace(QWidget* fenetre, QPoint coin)
    : QObject(fenetre), fenetre_(fenetre), coin_(coin), calme_(new QTimer(this))
{
    calme_->setSingleShot(true);
    calme_->setInterval(CALME_MS);
    connect(calme_, &QTimer::timeout, this, &QObject::deleteLater);
    fenetre_->installEventFilter(this);
    QTimer::singleShot(DUREE_MS, this, &QObject::deleteLater);
    QTimer::singleShot(0, this, [this] { corriger(); });
}

bool MaintienPlace::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == fenetre_ && (evenement->type() == QEvent::Move || evenement->type() == QEvent::Show))
        corriger();
    return false;
}

void MaintienPlace::corriger()
{
    const QPoint ecart = coin_ - fenetre_->geometry().topLeft();
    if (ecart.isNull()) {
        calme_->start();
        return;
    }
    calme_->stop();
    if (essais_ >= ESSAIS_MAX)
        return;
    ++essais_;
    fenetre_->move(fenetre_->pos() + ecart);
}

} // namespace zeltra
