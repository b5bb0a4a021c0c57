#include "ui/PosteGui.h"

#include "ui/GardeInterface.h"

#include <QMetaObject>
#include <QObject>

namespace zeltra
{

PosteGui::PosteGui(QObject* proprietaire) : lien_(std::make_shared<Lien>())
{
    // A child of the owner, so it goes with it, on the GUI thread; Qt drops
    // the calls still queued for it.
    auto* cible = new QObject(proprietaire);
    lien_->cible = cible;
    QObject::connect(cible, &QObject::destroyed, [lien = lien_] {
        const std::lock_guard verrou{lien->mutex};
        lien->cible = nullptr;
    });
}

void PosteGui::poster(std::function<void()> appel) const
{
    const std::lock_guard verrou{lien_->mutex};
    if (lien_->cible == nullptr)
        return;
    QMetaObject::invokeMethod(
        lien_->cible, [appel = std::move(appel)] { garde(appel); }, Qt::QueuedConnection);
}

void PosteGui::fermer() const
{
    const std::lock_guard verrou{lien_->mutex};
    lien_->cible = nullptr;
}

} // namespace zeltra
