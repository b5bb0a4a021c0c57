// POSIX side of the robust file operations. Nothing here holds a file open
// against a rename, but a folder without write permission gives the same
// access error as a locked file elsewhere and is retried likewise.
#include "platform/fichiers/FichiersRobustes.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace zeltra::fichiers_systeme
{

namespace fs = std::filesystem;

bool erreur_passagere(const std::error_code& erreur)
{
    return erreur == std::errc::permission_denied || erreur == std::errc::operation_not_permitted;
}

bool fichier_absent(const std::error_code& erreur)
{
    return erreur == std::errc::no_such_file_or_directory;
}

std::string nom_fichier(const fs::path& chemin)
{
    return chemin.filename().string();
}

std::error_code retirer(const fs::path& chemin)
{
    // unlink never removes a folder, even an empty one (EISDIR on Linux).
    if (::unlink(chemin.c_str()) == 0)
        return {};
    return {errno, std::generic_category()};
}

std::error_code deplacer(const fs::path& source, const fs::path& destination)
{
    if (::rename(source.c_str(), destination.c_str()) == 0)
        return {};
    return {errno, std::generic_category()};
}

fs::path creer_exclusif(const fs::path& dossier, std::string_view prefixe, std::string_view suffixe)
{
    // mkostemps: O_EXCL creation, mode 0600, random part in place of the X's.
    std::string modele = (dossier / (std::string(prefixe) + "XXXXXX" + std::string(suffixe))).string();
    std::vector<char> tampon(modele.begin(), modele.end());
    tampon.push_back('\0');
    const int fd = ::mkostemps(tampon.data(), static_cast<int>(suffixe.size()), O_CLOEXEC);
    if (fd < 0)
        throw fs::filesystem_error("fichier temporaire impossible", dossier,
                                   std::error_code(errno, std::generic_category()));
    ::close(fd);
    return fs::path(tampon.data());
}

} // namespace zeltra::fichiers_systeme
