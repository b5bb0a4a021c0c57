// Windows side of the robust file operations. A scanner or the indexer opens
// new files for a moment; deleting or renaming then fails with a sharing or
// access error that goes away by itself.
#include "platform/fichiers/FichiersRobustes.h"

#include "platform/TexteWindows.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <random>
#include <string>

namespace zeltra::fichiers_systeme
{

namespace fs = std::filesystem;

namespace
{

std::error_code derniere_erreur()
{
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

} // namespace

bool erreur_passagere(const std::error_code& erreur)
{
    if (erreur.category() == std::system_category()) {
        const auto code = static_cast<DWORD>(erreur.value());
        return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
    }
    return erreur == std::errc::permission_denied;
}

bool fichier_absent(const std::error_code& erreur)
{
    if (erreur.category() == std::system_category())
        return erreur.value() == ERROR_FILE_NOT_FOUND || erreur.value() == ERROR_PATH_NOT_FOUND;
    return erreur == std::errc::no_such_file_or_directory;
}

std::string nom_fichier(const fs::path& chemin)
{
    return texte_windows::utf8(chemin.filename());
}

std::error_code retirer(const fs::path& chemin)
{
    // DeleteFileW refuses a folder (access denied), but that would read as
    // passing: say what it is instead.
    const DWORD attributs = ::GetFileAttributesW(chemin.c_str());
    if (attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::make_error_code(std::errc::is_a_directory);
    if (::DeleteFileW(chemin.c_str()))
        return {};
    return derniere_erreur();
}

std::error_code deplacer(const fs::path& source, const fs::path& destination)
{
    if (::MoveFileExW(source.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    return derniere_erreur();
}

fs::path creer_exclusif(const fs::path& dossier, std::string_view prefixe, std::string_view suffixe)
{
    static constexpr char lettres[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> tirage(0, sizeof lettres - 2);
    std::error_code erreur;
    for (int essai = 0; essai < 100; ++essai) {
        std::string nom(prefixe);
        for (int i = 0; i < 8; ++i)
            nom += lettres[tirage(source)];
        nom += suffixe;
        const fs::path chemin = dossier / fs::u8path(nom);
        // CREATE_NEW: never an existing file. Closed at once so that no handle
        // of ours keeps the file from being renamed or deleted later.
        const HANDLE fichier = ::CreateFileW(chemin.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (fichier != INVALID_HANDLE_VALUE) {
            ::CloseHandle(fichier);
            return chemin;
        }
        erreur = derniere_erreur();
        if (erreur.value() != ERROR_FILE_EXISTS)
            break;
    }
    throw fs::filesystem_error("fichier temporaire impossible", dossier, erreur);
}

} // namespace zeltra::fichiers_systeme
