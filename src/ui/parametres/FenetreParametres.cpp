/*
 * Assembles the settings window from five tabs working on one context, which is stored in the
 * window before they are built. Choosing a language calls recharger_ with this window, leaving the
 * rebuild to whoever supplied it. Keys the focused widget did not use end in keyPressEvent(),
 * which gives this plain widget the Escape and Return behaviour of a dialog.
 */
#include "ui/parametres/FenetreParametres.h"

#include "branding/Marque.h"
#include "ui/parametres/MiseEnForme.h"
#include "ui/parametres/OngletApropos.h"
#include "ui/parametres/OngletGeneral.h"
#include "ui/parametres/OngletLangue.h"
#include "ui/parametres/dictee/OngletDictee.h"
#include "ui/parametres/ia/OngletIA.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace zeltra
{

FenetreParametres::FenetreParametres(QWidget* parent, ContexteParametres contexte, Rechargement recharger)
    : QWidget(parent, Qt::Dialog), contexte_(std::move(contexte)), recharger_(std::move(recharger))
{
    // Above the note, which may itself be kept above others; fixed size, so
    // no maximise or minimise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setObjectName("fenetre_parametres");
    // close() also deletes the window, so it must be created with new, and a pointer kept
    // elsewhere must not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(mise_en_forme::texte("param.titre", {{"app", PRODUCT_NAME}}));

    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(MARGE_PX, MARGE_PX, MARGE_PX, MARGE_PX);
    pile->setSizeConstraint(QLayout::SetFixedSize);

    onglets_ = new QTabWidget(this);
    onglets_->setObjectName("onglets_parametres");
    // The order of the addTab() calls must match the ONGLET_ constants, since
    // selectionner_onglet() passes its index straight to the tab widget.
    onglets_->addTab(new OngletGeneral(onglets_, contexte_), mise_en_forme::texte("param.general"));
    onglets_->addTab(new OngletLangue(onglets_, contexte_,
                                      [this] {
                                          // recharger_ may be empty; the window then stays as
                                          // built.
                                          if (recharger_)
                                              recharger_(*this);
                                      }),
                     mise_en_forme::texte("param.langue"));
    onglets_->addTab(new OngletIA(onglets_, contexte_), mise_en_forme::texte("param.ia"));
    onglets_->addTab(new OngletDictee(onglets_, contexte_), mise_en_forme::texte("param.dictee"));
    onglets_->addTab(new OngletApropos(onglets_, contexte_), mise_en_forme::texte("param.apropos"));
    pile->addWidget(onglets_);
}

void FenetreParametres::selectionner_onglet(int index)
{
    if (index >= 0 && index < onglets_->count())
        onglets_->setCurrentIndex(index);
}

int FenetreParametres::onglet_courant() const
{
    return onglets_->currentIndex();
}

void FenetreParametres::keyPressEvent(QKeyEvent* evenement)
{
    // Reached only by keys the focused field left alone: not a drop-down's
    // open list, not a field's own Return.
    if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier) {
        evenement->accept();
        close();
        return;
    }
    // Outside a dialog a push button ignores Return; here it presses as Space does.
    if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
        // focusWidget() may be null, and the cast gives null for that as for a widget of another
        // kind. In both cases, or on a disabled button, the key goes on to the base class.
        if (auto* bouton = qobject_cast<QPushButton*>(focusWidget()); bouton != nullptr && bouton->isEnabled()) {
            evenement->accept();
            // Shows the button pressed and clicks it a moment later, so its action does not run
            // inside this handler.
            bouton->animateClick();
            return;
        }
    }
    QWidget::keyPressEvent(evenement);
}

} // namespace zeltra
