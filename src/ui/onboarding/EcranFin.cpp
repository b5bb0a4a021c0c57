/*
 * Adds a single text to the base screen and stores nothing.
 */
#include "ui/onboarding/EcranFin.h"

namespace zeltra
{

EcranFin::EcranFin(QWidget* parent) : EcranOnboarding(parent, "onb_ecran_fin", "onb.fin")
{
    texte("onb.fin_info", "onb_fin_info");
}

} // namespace zeltra
