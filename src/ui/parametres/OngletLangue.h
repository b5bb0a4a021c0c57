#pragma once

#include "ui/parametres/ContexteParametres.h"

#include <QWidget>

#include <functional>

namespace zeltra
{

// The Language tab: one radio button per language, in the catalogue's order
// and under its own name. A choice, even of the language in force, is saved
// and applied at once, then `langue_changee` runs so the window can show
// itself again in that language.
class OngletLangue : public QWidget
{
public:
    OngletLangue(QWidget* parent, ContexteParametres contexte, std::function<void()> langue_changee);

private:
    void choisir(const char* code);

    ContexteParametres contexte_;
    std::function<void()> langue_changee_;
};

} // namespace zeltra
