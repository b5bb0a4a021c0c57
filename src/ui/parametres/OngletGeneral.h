#pragma once

#include "ui/parametres/ContexteParametres.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace zeltra
{

class ChampEntier;

// The General tab: start at login (applied at once), the note's reappearance
// delay and the alert's sound and desktop notification with their Save
// button, and the quit button when the application gave a way to quit.
class OngletGeneral : public QWidget
{
public:
    static constexpr int MINUTES_MIN = 1;
    static constexpr int MINUTES_MAX = 180;
    static constexpr int MINUTES_DEFAUT = 10;

    OngletGeneral(QWidget* parent, ContexteParametres contexte);

private:
    void enregistrer();

    ContexteParametres contexte_;
    ChampEntier* minutes_;
    QCheckBox* son_;
    QCheckBox* notification_;
    // "Saved." beside the button, until the next change.
    QLabel* etat_;
};

} // namespace zeltra
