/*
 * Keeps at most one reminder armed, with its button and a single-shot timer that disarms it. The
 * timeout, a confirming click and the arming of another reminder all go through annuler.
 */
#include "ui/note/SuppressionArmee.h"

#include "i18n/Traduction.h"
#include "ui/GardeInterface.h"

#include <QGuiApplication>
#include <QStyleHints>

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
        // With a 400 ms interval, a second press at 300 ms is ignored and the 4 seconds keep
        // running; one at 500 ms confirms.
        if (arme_depuis_.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval())
            return false;
        annuler();
        return true;
    }
    annuler();
    id_ = id;
    bouton_ = bouton;
    if (bouton != nullptr)
        montrer_armee(*bouton);
    desarmement_.start();
    arme_depuis_.start();
    return false;
}

void SuppressionArmee::reprendre(const std::string& id, BoutonPlat* bouton)
{
    if (id_ != id || bouton == nullptr)
        return;
    bouton_ = bouton;
    montrer_armee(*bouton);
}

void SuppressionArmee::montrer_armee(BoutonPlat& bouton)
{
    bouton.setText(QString::fromStdString(t("liste.supprimer_confirmer")));
    bouton.definir_couleur(couleurs::ROUGE);
}

void SuppressionArmee::annuler()
{
    id_.reset();
    desarmement_.stop();
    // The pointer turns null when a repaint destroys the button.
    if (bouton_) {
        bouton_->setText(QString::fromUtf8("🗑"));
        bouton_->definir_couleur(couleurs::ENCRE_DOUCE);
    }
    bouton_.clear();
}

} // namespace zeltra
