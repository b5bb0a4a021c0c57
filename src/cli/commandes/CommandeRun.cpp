#include "cli/commandes/CommandeRun.h"

namespace zeltra
{

int CommandeRun::executer(Contexte& c) const
{
    // The desktop application is not part of this build yet.
    c.erreurs << "le mémo de bureau n'est pas encore disponible dans cette version ; "
                 "utilisez les sous-commandes (zeltra-memo -h)\n";
    return 1;
}

} // namespace zeltra
