#pragma once

#include "core/record/Rappel.h"
#include "ui/note/ActionsListe.h"
#include "ui/note/PolicesNote.h"

#include <QWidget>

namespace zeltra
{

// One scheduled reminder (with its readable time above the body) or one note
// (without a time, its body after a bullet), with the edit and delete glyphs
// at the right, and the separator line under it.
class LigneRappel : public QWidget
{
public:
    // An empty `quand` makes the row a note.
    LigneRappel(QWidget* parent, const Rappel& rappel, const QString& quand, int largeur_fenetre,
                const PolicesNote& polices, const ActionsListe& actions);

protected:
    // The separator: drawn here rather than as a widget of its own per row.
    void paintEvent(QPaintEvent* evenement) override;
};

} // namespace zeltra
