#pragma once

#include "ui/parametres/ContexteParametres.h"

class QWidget;

namespace zeltra
{

class FenetreParametres;

// Shows the one settings window: the open one is raised and returned as it
// is, otherwise a new one is built as a window child of `racine`. The caller
// may then select a tab on the result.
FenetreParametres* ouvrir_parametres(QWidget* racine, ContexteParametres contexte);

// The settings window on screen, or null.
FenetreParametres* parametres_ouverts();

} // namespace zeltra
