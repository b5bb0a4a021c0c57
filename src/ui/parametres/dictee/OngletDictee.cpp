#include "ui/parametres/dictee/OngletDictee.h"

namespace zeltra
{

OngletDictee::OngletDictee(QWidget* parent, ContexteParametres contexte)
    : QWidget(parent), contexte_(std::move(contexte))
{
    setObjectName("onglet_dictee");
}

} // namespace zeltra
