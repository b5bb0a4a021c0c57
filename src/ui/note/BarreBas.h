#pragma once

#include "ui/note/BoutonPlat.h"
#include "ui/note/LigneStatut.h"
#include "ui/note/PolicesNote.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace zeltra
{

// The bottom bar: the status line, then from the right edge leftwards the
// resize grip, hide, settings and microphone.
class BarreBas : public QWidget
{
public:
    struct Commandes {
        std::function<void()> micro;
        std::function<void()> parametres;
        std::function<void()> masquer;
    };

    BarreBas(QWidget* parent, const PolicesNote& polices, Commandes commandes);

    LigneStatut& statut() { return *statut_; }
    BoutonPlat& micro() { return *micro_; }
    QLabel& poignee() { return *poignee_; }

private:
    LigneStatut* statut_;
    BoutonPlat* micro_;
    QLabel* poignee_;
};

} // namespace zeltra
