/*
 * Posts a callback to the event loop of the context object's thread.
 */
#include "ui/ApresEvenement.h"

#include "ui/GardeInterface.h"

#include <QMetaObject>
#include <QObject>

namespace zeltra
{

void apres_evenement(QObject* contexte, std::function<void()> corps)
{
    if (contexte == nullptr || !corps)
        return;
    // Queued explicitly: on the same thread, the default connection would run it immediately.
    QMetaObject::invokeMethod(
        contexte, [corps = std::move(corps)] { garde(corps); }, Qt::QueuedConnection);
}

} // namespace zeltra
