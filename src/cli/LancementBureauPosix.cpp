#include "cli/LancementBureau.h"

#include "i18n/Traduction.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>

namespace zeltra
{

int lancer_bureau(const std::filesystem::path& bureau, std::ostream& erreurs)
{
    // The note replaces this process, so the pid, the streams and the exit
    // status stay the caller's.
    const std::string chemin = bureau.string();
    char* const argv[] = {const_cast<char*>(chemin.c_str()), nullptr};
    ::execv(chemin.c_str(), argv);
    erreurs << t("cli.err.bureau", {{"chemin", chemin}, {"raison", std::strerror(errno)}}) << '\n';
    return 1;
}

} // namespace zeltra
