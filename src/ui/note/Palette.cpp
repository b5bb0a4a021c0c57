/*
 * Changes colours on a copy of the widget's palette and sets it back, so the roles not named here
 * keep their values.
 */
#include "ui/note/Palette.h"

#include <QPalette>
#include <QWidget>

namespace zeltra::couleurs
{

void colorer(QWidget* widget, QRgb fond, QRgb texte)
{
    QPalette p = widget->palette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, QColor::fromRgb(fond));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor::fromRgb(texte));
    widget->setPalette(p);
    // Without this a plain child widget does not paint its Window colour, and its parent would
    // show through.
    widget->setAutoFillBackground(true);
}

// Auto-fill is left as it was, so a widget already given a background by colorer() keeps it.
void colorer_texte(QWidget* widget, QRgb texte)
{
    QPalette p = widget->palette();
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor::fromRgb(texte));
    widget->setPalette(p);
}

} // namespace zeltra::couleurs
