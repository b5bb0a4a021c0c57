#include "platform/notifications/NotificationsBulle.h"

#include "log/Journal.h"

#include <utility>

namespace zeltra
{

NotificationsBulle::NotificationsBulle(BulleTray bulle) : bulle_(std::move(bulle)) {}

void NotificationsBulle::montrer(const Avis& avis)
{
    if (!bulle_)
        return;
    // A ring must not fail because its balloon did.
    try {
        bulle_(avis.titre, avis.texte);
    } catch (...) {
        journaliser_echec(journal(), spdlog::level::warn, "bulle de la zone de notification en échec");
    }
}

void NotificationsBulle::fermer(const std::string& /*cle*/) {}

} // namespace zeltra
