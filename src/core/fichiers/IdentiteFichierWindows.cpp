#include "core/fichiers/IdentiteFichier.h"

#include <windows.h>

namespace zeltra
{

std::optional<IdentiteFichier> identite_fichier(const std::filesystem::path& chemin)
{
    // The C runtime's stat has no inode on Windows; the volume serial and the
    // file index are its equivalent. Opened for attributes only, sharing
    // everything, so the store's own handles are never in the way.
    const HANDLE fichier = ::CreateFileW(chemin.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (fichier == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION infos{};
    const bool lu = ::GetFileInformationByHandle(fichier, &infos) != 0;
    ::CloseHandle(fichier);
    if (!lu)
        return std::nullopt;
    return IdentiteFichier{infos.dwVolumeSerialNumber,
                           (static_cast<std::uint64_t>(infos.nFileIndexHigh) << 32) | infos.nFileIndexLow};
}

} // namespace zeltra
