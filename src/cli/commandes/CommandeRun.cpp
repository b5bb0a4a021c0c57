/*
 * Launches the desktop program and returns its launch status as the command's own.
 */
#include "cli/commandes/CommandeRun.h"

#include "cli/LancementBureau.h"
#include "platform/Programme.h"

namespace zeltra
{

std::filesystem::path CommandeRun::bureau()
{
    const auto dossier = dossier_programme();
    // The bare name serves when the program's folder is unknown.
    return dossier ? *dossier / NOM_BUREAU : std::filesystem::path{NOM_BUREAU};
}

int CommandeRun::executer(Contexte& c) const
{
    // Earlier text must come out before the launch.
    c.sortie.flush();
    c.erreurs.flush();
    return lancer_bureau(bureau(), c.erreurs);
}

} // namespace zeltra
