/*
 * Picks the translated message for a refused status; 401 and 403 share one, and unlisted codes are
 * quoted.
 */
#include "ai/RefusHttp.h"

#include "i18n/Traduction.h"

namespace zeltra
{

std::string texte_refus_http(long statut)
{
    if (statut == 401 || statut == 403)
        return t("ia.test.cle_refusee");
    if (statut == 404)
        return t("ia.test.url");
    return t("ia.test.http", {{"code", std::to_string(statut)}});
}

} // namespace zeltra
