/*
 * Walks from a control up through its parents to the first one carrying the reminder property,
 * stopping before the window.
 */
#include "ui/note/RappelDuControle.h"

#include <QVariant>
#include <QWidget>

namespace zeltra
{

QString rappel_du_controle(const QWidget& controle)
{
    for (const QWidget* w = &controle; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (const QVariant id = w->property(PROPRIETE_RAPPEL); id.isValid())
            return id.toString();
    }
    return {};
}

} // namespace zeltra
