/*
 * Offers yes or later as two radio buttons that write straight into the caller's bool, which must
 * therefore outlive this screen.
 */
#include "ui/onboarding/EcranVoix.h"

#include "i18n/Traduction.h"

#include <QRadioButton>

namespace zeltra
{

EcranVoix::EcranVoix(QWidget* parent, bool& voix) : EcranOnboarding(parent, "onb_ecran_voix", "onb.voix")
{
    texte("onb.voix_info", "onb_voix_info", true);
    option(QString::fromStdString(t("onb.voix_oui")), "onb_voix_oui", voix, [&voix] { voix = true; });
    option(QString::fromStdString(t("onb.voix_plus_tard")), "onb_voix_plus_tard", !voix, [&voix] { voix = false; });
}

} // namespace zeltra
