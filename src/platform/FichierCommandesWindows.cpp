// Windows side of the command file. The lock is LockFileEx over the whole
// file: mandatory on Windows, and every reader and writer of this file takes
// it before touching a byte. The file is shared for reading, writing and
// deleting, so that a sender never fails for the reader's open handle; the
// lock alone orders them.
#include "platform/FichierCommandes.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <system_error>

namespace zeltra
{
namespace
{

namespace fs = std::filesystem;

// An open file locked whole for the handle's life; closing unlocks first, as
// a lock left to the handle's close may outlive it for a while.
class FichierVerrouille
{
public:
    FichierVerrouille(const fs::path& chemin, DWORD acces, DWORD disposition)
        : poignee_(::CreateFileW(chemin.c_str(), acces, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 disposition, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        if (poignee_ == INVALID_HANDLE_VALUE) {
            erreur_ = ::GetLastError();
            return;
        }
        // Waits for the other side's access to end.
        if (!::LockFileEx(poignee_, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &zone_)) {
            erreur_ = ::GetLastError();
            verrou_refuse_ = true;
            ::CloseHandle(poignee_);
            poignee_ = INVALID_HANDLE_VALUE;
            return;
        }
        verrouille_ = true;
    }
    ~FichierVerrouille() { fermer(); }
    FichierVerrouille(const FichierVerrouille&) = delete;
    FichierVerrouille& operator=(const FichierVerrouille&) = delete;

    bool valide() const { return poignee_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return poignee_; }
    DWORD erreur() const { return erreur_; }
    const char* echec_ouverture() const
    {
        return verrou_refuse_ ? "verrou du fichier de commandes impossible" : "envoi de commande impossible";
    }

    // False when the close reported a failure (a delayed write).
    bool fermer()
    {
        if (poignee_ == INVALID_HANDLE_VALUE)
            return true;
        if (verrouille_) {
            OVERLAPPED zone{};
            ::UnlockFileEx(poignee_, 0, MAXDWORD, MAXDWORD, &zone);
        }
        const bool ferme = ::CloseHandle(poignee_) != 0;
        poignee_ = INVALID_HANDLE_VALUE;
        return ferme;
    }

private:
    HANDLE poignee_ = INVALID_HANDLE_VALUE;
    OVERLAPPED zone_{};
    bool verrouille_ = false;
    bool verrou_refuse_ = false;
    DWORD erreur_ = ERROR_SUCCESS;
};

[[noreturn]] void echec(const char* quoi, const fs::path& chemin, DWORD code)
{
    throw fs::filesystem_error(quoi, chemin, std::error_code(static_cast<int>(code), std::system_category()));
}

} // namespace

void FichierCommandes::envoyer(std::string_view mot) const
{
    FichierVerrouille fichier(chemin_, GENERIC_WRITE, OPEN_ALWAYS);
    if (!fichier.valide())
        echec(fichier.echec_ouverture(), chemin_, fichier.erreur());
    std::string ligne(mot);
    ligne += '\n';
    // The end is found under the lock: no other side can move it meanwhile.
    const LARGE_INTEGER zero{};
    DWORD ecrits = 0;
    if (!::SetFilePointerEx(fichier.get(), zero, nullptr, FILE_END) ||
        !::WriteFile(fichier.get(), ligne.data(), static_cast<DWORD>(ligne.size()), &ecrits, nullptr) ||
        ecrits != ligne.size())
        echec("envoi de commande impossible", chemin_, ::GetLastError());
    if (!fichier.fermer())
        echec("envoi de commande impossible", chemin_, ::GetLastError());
}

std::vector<std::string> FichierCommandes::lire() const
{
    // Not created here: an absent file simply means no command yet.
    FichierVerrouille fichier(chemin_, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (!fichier.valide())
        return {};
    std::string texte;
    char tampon[4096];
    for (;;) {
        DWORD lus = 0;
        if (!::ReadFile(fichier.get(), tampon, sizeof tampon, &lus, nullptr))
            return {};
        if (lus == 0)
            break;
        texte.append(tampon, lus);
    }
    // Words are compared with the known command words, so bytes that are not
    // UTF-8 only make an unknown word; they never block the file.
    std::vector<std::string> resultat = mots(texte);
    if (resultat.empty())
        return {};
    // Words that could not be removed would run again next time: leave them
    // all for the next read instead.
    LARGE_INTEGER debut{};
    if (!::SetFilePointerEx(fichier.get(), debut, nullptr, FILE_BEGIN) || !::SetEndOfFile(fichier.get()))
        return {};
    return resultat;
}

} // namespace zeltra
