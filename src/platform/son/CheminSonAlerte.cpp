/*
 * Hands the alert sound's file name and its three candidate folders to fichier_livre, whose answer
 * is returned unchanged.
 */
#include "platform/son/CheminSonAlerte.h"

#include "platform/Programme.h"

namespace zeltra
{

std::optional<std::filesystem::path> chemin_son_alerte()
{
    return fichier_livre(NOM_SON_ALERTE, ZM_SONS_DEPUIS_PROGRAMME, std::filesystem::path("share") / "sounds",
                         ZM_SONS_SOURCE);
}

} // namespace zeltra
