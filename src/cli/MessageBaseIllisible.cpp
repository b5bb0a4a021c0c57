/*
 * Writes the heading, the database's path indented on a line of its own, the cause and the advice,
 * all but the path in the language in force.
 */
#include "cli/MessageBaseIllisible.h"

#include "core/Produit.h"
#include "core/errors/BaseIllisible.h"
#include "i18n/Traduction.h"

namespace zeltra
{

void signaler_base_illisible(std::ostream& erreurs, const BaseIllisible& e)
{
    erreurs << t("cli.illisible.titre", {{"app", NOM_PRODUIT}}) << '\n'
            << "  " << e.chemin().string() << '\n'
            << t("cli.illisible.cause") << '\n'
            << t("cli.illisible.conseil", {{"app", NOM_PRODUIT}}) << '\n';
}

} // namespace zeltra
