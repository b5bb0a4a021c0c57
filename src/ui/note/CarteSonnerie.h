#pragma once

#include "core/record/Rappel.h"
#include "ui/note/ActionsListe.h"
#include "ui/note/PolicesNote.h"

#include <QFrame>

namespace zeltra
{

// One ringing reminder: its body, when it was due, and the daily gestures
// (done in green, snooze) before the small edit and delete glyphs. The border
// is red for an urgent reminder.
class CarteSonnerie : public QFrame
{
public:
    CarteSonnerie(QWidget* parent, const Rappel& rappel, int largeur_fenetre, const PolicesNote& polices,
                  const ActionsListe& actions);

    QRgb bordure() const { return bordure_; }

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    QRgb bordure_;
};

} // namespace zeltra
