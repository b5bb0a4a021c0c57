/*
 * Hands each list of visible reminders to the sound channel, then to the notification channel,
 * which gets composer as its way to word a reminder.
 */
#include "app/Alertes.h"

#include "config/Config.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "platform/son/CreerSonnerie.h"
#include "ui/temps/QuandLisible.h"

#include <utility>

namespace zeltra
{

// The lambda captures this, so the object must keep its address while avis_ lives.
Alertes::Alertes(NotificationsBureau::Reponses reponses, BulleTray bulle)
    : sonnerie_(creer_sonnerie()), bureau_(creer_notifications(std::move(reponses), std::move(bulle))),
      son_(*sonnerie_, maintenant_utc), avis_(*bureau_, [this](const Rappel& rappel) { return composer(rappel); })
{
}

void Alertes::notifier(const std::vector<Rappel>& visibles)
{
    // The sound first: the notification says whether it plays.
    son_.notifier(visibles);
    avis_.notifier(visibles);
}

void Alertes::appliquer(const Config& config)
{
    // Only a JSON false turns a channel off; a missing key counts as true.
    son_.activer(config.get({"alertes", "son"}, true) != false);
    avis_.activer(config.get({"alertes", "notification"}, true) != false);
    journal().info("alertes : son={}, notification={}", son_.actif() ? "True" : "False",
                   avis_.actif() ? "True" : "False");
}

Avis Alertes::composer(const Rappel& rappel) const
{
    Avis avis;
    avis.cle = rappel.id;
    // Without a title, the body takes its place.
    avis.titre = rappel.title.empty() ? rappel.body : rappel.title;
    avis.texte = t("alerte.prevu", {{"quand", quand_lisible(rappel.echeance())}});
    avis.urgent = rappel.severity == "urgent";
    avis.sans_son = son_.actif();
    avis.libelle_terminer = t("alerte.termine");
    avis.libelle_reporter = t("report.10");
    // Application answers this button with SNOOZE_NOTIFICATION_S, 600 s or 10 minutes: change both
    // together.
    return avis;
}

} // namespace zeltra
