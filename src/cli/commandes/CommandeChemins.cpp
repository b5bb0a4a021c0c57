/*
 * Prints the paths of the configuration, database and log files, built from the platform's
 * directories, without checking that the files exist.
 */
#include "cli/commandes/CommandeChemins.h"

#include "platform/Plateforme.h"

namespace zeltra
{

int CommandeChemins::executer(Contexte& c) const
{
    const auto& p = c.plateforme;
    c.sortie << "config   : " << (p.config_dir() / "config.json").string() << '\n'
             << "données  : " << (p.data_dir() / "pinola.sqlite3").string() << '\n'
             << "journal  : " << (p.log_dir() / "zeltra-memo.log").string() << '\n';
    return 0;
}

} // namespace zeltra
