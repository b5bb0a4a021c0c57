/*
 * Offers "yes" and "later" as two radio buttons over one bool of the caller. Both callbacks write
 * through the reference, so the bool must outlive the screen; its value on entry checks exactly
 * one button.
 */
#include "ui/onboarding/EcranVoix.h"

#include "i18n/Traduction.h"
#include "speech/modele/Modele.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zeltra
{

EcranVoix::EcranVoix(QWidget* parent, bool& voix) : EcranOnboarding(parent, "onb_ecran_voix", "onb.voix")
{
    // The size the download announces elsewhere, from the same constant.
    contenu()->addWidget(explication(t("onb.voix_info", {{"taille", MODELE_TAILLE_MO}}), "onb_voix_info", this));
    option(QString::fromStdString(t("onb.voix_oui")), "onb_voix_oui", voix, [&voix] { voix = true; });
    option(QString::fromStdString(t("onb.voix_plus_tard")), "onb_voix_plus_tard", !voix, [&voix] { voix = false; });
}

} // namespace zeltra
