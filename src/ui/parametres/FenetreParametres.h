#pragma once

#include "ui/parametres/ContexteParametres.h"

#include <QWidget>

#include <functional>

class QTabWidget;

namespace zeltra
{

// The settings window: one tab strip holding General, Language, AI, Dictation
// and About, in that order. Not resizable, not modal.
class FenetreParametres : public QWidget
{
public:
    static constexpr int ONGLET_GENERAL = 0;
    static constexpr int ONGLET_LANGUE = 1;
    static constexpr int ONGLET_IA = 2;
    static constexpr int ONGLET_DICTEE = 3;
    static constexpr int ONGLET_APROPOS = 4;
    static constexpr int MARGE_PX = 8;

    // Runs once a language was chosen, with the window to rebuild; the window
    // itself is still in the radio button's click when it is called.
    using Rechargement = std::function<void(FenetreParametres&)>;

    FenetreParametres(QWidget* parent, ContexteParametres contexte, Rechargement recharger);

    // An index outside 0..4 is ignored.
    void selectionner_onglet(int index);
    int onglet_courant() const;

    const ContexteParametres& contexte() const { return contexte_; }
    const Rechargement& rechargement() const { return recharger_; }

protected:
    // Escape closes it, as it would a dialog; Return presses the focused button.
    void keyPressEvent(QKeyEvent* evenement) override;

private:
    ContexteParametres contexte_;
    Rechargement recharger_;
    QTabWidget* onglets_;
};

} // namespace zeltra
