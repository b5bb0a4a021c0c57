#include "cli/commandes/CommandeDemande.h"

#include "platform/FichierCommandes.h"
#include "platform/Plateforme.h"

namespace zeltra
{

int CommandeDemande::executer(Contexte& c) const
{
    // The store was opened first, so an unreadable database is reported
    // here too rather than by a note that cannot start.
    envoyer_commande(c.plateforme.state_dir(), mot_);
    c.sortie << t("cli.demande") << '\n';
    return 0;
}

} // namespace zeltra
