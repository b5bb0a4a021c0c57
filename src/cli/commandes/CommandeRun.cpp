#include "cli/commandes/CommandeRun.h"

#include "platform/Programme.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zeltra
{

int CommandeRun::executer(Contexte& c) const
{
    // The note lives in its own executable beside this one; it replaces this
    // process, so the pid, the streams and the exit status stay the caller's.
    const auto dossier = dossier_programme();
    const auto bureau = dossier ? *dossier / NOM_BUREAU : std::filesystem::path{NOM_BUREAU};
    c.sortie.flush();
    c.erreurs.flush();
    const std::string chemin = bureau.string();
    char* const argv[] = {const_cast<char*>(chemin.c_str()), nullptr};
    ::execv(chemin.c_str(), argv);
    c.erreurs << "impossible de lancer le mémo de bureau (" << chemin << ") : " << std::strerror(errno) << '\n';
    return 1;
}

} // namespace zeltra
