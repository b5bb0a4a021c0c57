#pragma once

#include <QObject>
#include <QPoint>

class QTimer;
class QWidget;

namespace zeltra
{

// Holds a new window's client area at a given place on the screen until the
// window manager has framed it there. A place asked before the frame is
// known may land the client where the frame should be (a title bar higher),
// and a window manager may pull a new window back on screen as it maps it.
// Lets go once the window has stood there a moment, or after a few seconds,
// so a user's own move is never fought.
class MaintienPlace : public QObject
{
public:
    MaintienPlace(QWidget* fenetre, QPoint coin);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void corriger();

    QWidget* fenetre_;
    QPoint coin_;
    int essais_ = 0;
    QTimer* calme_;
};

} // namespace zeltra
