#include "cli/commandes/CommandeRun.h"

#include "cli/LancementBureau.h"
#include "platform/Programme.h"

namespace zeltra
{

int CommandeRun::executer(Contexte& c) const
{
    // The note lives in its own executable beside this one.
    const auto dossier = dossier_programme();
    const auto bureau = dossier ? *dossier / NOM_BUREAU : std::filesystem::path{NOM_BUREAU};
    c.sortie.flush();
    c.erreurs.flush();
    return lancer_bureau(bureau, c.erreurs);
}

} // namespace zeltra
