#pragma once

#include "core/record/Rappel.h"
#include "ui/note/ActionsListe.h"
#include "ui/note/PolicesNote.h"

#include <QScrollArea>

#include <vector>

namespace zeltra
{

// The scrollable list under the entry: what rings now, what is scheduled,
// the notes, or a single message when all three are empty. The scrollbar,
// 8 pixels wide, shows only when the list does not fit.
class ListeNote : public QScrollArea
{
public:
    ListeNote(QWidget* parent, const PolicesNote& polices, ActionsListe actions);

    // Rebuilds every row; text wraps for a note `largeur_fenetre` pixels wide.
    void peindre(const std::vector<Rappel>& sonnent, const std::vector<Rappel>& a_venir,
                 const std::vector<Rappel>& notes, int largeur_fenetre);
    // Scrolls by steps of a tenth of the visible height (negative: up). A list
    // that fits never moves.
    void defiler(int pas);

private:
    const PolicesNote& polices_;
    ActionsListe actions_;
};

} // namespace zeltra
