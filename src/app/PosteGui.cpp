/*
 * Queues calls on a target object's event loop until the target is cleared.
 */
#include "app/PosteGui.h"

#include "ui/GardeInterface.h"

#include <QMetaObject>
#include <QObject>

namespace zeltra
{

void PosteGui::poster(std::function<void()> appel) const
{
    // Held until the call is queued, so fermer() cannot clear the target between the test and its
    // use.
    const std::lock_guard verrou{etat_->mutex};
    if (etat_->cible == nullptr)
        return;
    QMetaObject::invokeMethod(
        etat_->cible, [appel = std::move(appel)] { garde(appel); }, Qt::QueuedConnection);
}

void PosteGui::fermer() const
{
    const std::lock_guard verrou{etat_->mutex};
    etat_->cible = nullptr;
}

} // namespace zeltra
