#pragma once

#include "ui/parametres/ContexteParametres.h"

#include <QWidget>

namespace zeltra
{

// The AI tab of the settings window: the provider, its model, address and
// key, the backups, the connection test and the local AI.
class OngletIA : public QWidget
{
public:
    OngletIA(QWidget* parent, ContexteParametres contexte);

private:
    ContexteParametres contexte_;
};

} // namespace zeltra
