/*
 * Holds at most one armed reminder: clic() arms it, and a second click, a click on another bin or
 * the timer disarms it through annuler().
 */
#include "ui/note/SuppressionArmee.h"

#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"

namespace zeltra
{

SuppressionArmee::SuppressionArmee()
{
    desarmement_.setSingleShot(true);
    desarmement_.setInterval(DELAI_MS);
    QObject::connect(&desarmement_, &QTimer::timeout, [this] { garde([this] { annuler(); }); });
}

bool SuppressionArmee::clic(const std::string& id, BoutonPlat* bouton)
{
    if (id_ == id) {
        // Disarming first stops the timer and restores the button before the caller deletes.
        annuler();
        return true;
    }
    annuler();
    id_ = id;
    bouton_ = bouton;
    if (bouton != nullptr) {
        bouton->setText(QString::fromStdString(t("liste.supprimer_confirmer")));
        bouton->definir_couleur(couleurs::ROUGE);
    }
    desarmement_.start();
    return false;
}

void SuppressionArmee::annuler()
{
    id_.reset();
    desarmement_.stop();
    // The QPointer is null once the button has been destroyed, for instance by a repaint.
    if (bouton_) {
        bouton_->setText(QString::fromUtf8("🗑"));
        bouton_->definir_couleur(couleurs::ENCRE_DOUCE);
    }
    bouton_.clear();
}

} // namespace zeltra
