#include "ui/parametres/ia/OngletIA.h"

namespace zeltra
{

OngletIA::OngletIA(QWidget* parent, ContexteParametres contexte) : QWidget(parent), contexte_(std::move(contexte))
{
    setObjectName(QStringLiteral("onglet_ia"));
}

} // namespace zeltra
