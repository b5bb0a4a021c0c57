/*
 * Words an unreachable display twice, in French for the log and translated for the user, with a
 * separate sentence when none is set.
 */
#include "app/EcranInjoignable.h"

#include "i18n/Traduction.h"

namespace zeltra
{

std::string EcranInjoignable::journal() const
{
    if (ecran.empty())
        return "aucun affichage (DISPLAY n'est pas défini)";
    return "l'affichage X11 « " + ecran + " » est injoignable";
}

std::string EcranInjoignable::texte() const
{
    if (ecran.empty())
        return t("cli.err.sans_affichage");
    return t("cli.err.ecran_injoignable", {{"ecran", ecran}});
}

} // namespace zeltra
