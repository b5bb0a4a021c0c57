/*
 * Forms icon file names and leaves the search for them to fichier_livre.
 */
#include "platform/Icones.h"

#include "platform/Programme.h"

namespace zeltra
{

std::string nom_icone(int taille)
{
    // The size is not checked against TAILLES_ICONE: 20 gives "zeltra-memo-20.png".
    return "zeltra-memo-" + std::to_string(taille) + ".png";
}

std::optional<std::filesystem::path> chemin_icone(std::string_view fichier)
{
    return fichier_livre(fichier, ZM_ICONES_DEPUIS_PROGRAMME, std::filesystem::path("share") / "icons",
                         ZM_ICONES_SOURCE);
}

} // namespace zeltra
