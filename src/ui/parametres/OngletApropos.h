#pragma once

#include "ui/parametres/ContexteParametres.h"

#include <QWidget>

namespace zeltra
{

// The About tab: name and version, slogan and publisher, the two links, and
// where the data and the settings file live.
class OngletApropos : public QWidget
{
public:
    static constexpr int TAILLE_TITRE_PT = 12;
    static constexpr int TAILLE_RUBRIQUE_PT = 10;

    OngletApropos(QWidget* parent, const ContexteParametres& contexte);
};

} // namespace zeltra
