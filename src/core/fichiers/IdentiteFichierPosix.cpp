/*
 * Takes the device and inode numbers from stat, which follows symbolic links, so a link yields its
 * target's identity.
 */
#include "core/fichiers/IdentiteFichier.h"

#include <sys/stat.h>

namespace zeltra
{

std::optional<IdentiteFichier> identite_fichier(const std::filesystem::path& chemin)
{
    struct stat infos {
    };
    if (::stat(chemin.c_str(), &infos) != 0)
        return std::nullopt;
    return IdentiteFichier{static_cast<std::uint64_t>(infos.st_dev), static_cast<std::uint64_t>(infos.st_ino)};
}

} // namespace zeltra
