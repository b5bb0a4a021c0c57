/*
 * Places the product's folders under the roaming and local application data, takes over the former
 * product's folder, and keeps start at login and the installer's language in the current user's
 * registry. The folder methods read the environment again at each call and create nothing.
 * Registry handles sit in a scoped owner, so a throw closes them too. The launch command is built
 * here already quoted, and the start-at-login switch writes the command it receives unchanged.
 */
#include "platform/PlateformeWindows.h"

#include "core/Produit.h"
#include "platform/ErreurPlateforme.h"
#include "platform/TexteWindows.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types they use.
#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace zeltra
{
namespace
{

namespace fs = std::filesystem;
using texte_windows::large;
using texte_windows::utf8;

constexpr std::wstring_view EDITEUR = L"ZELTRA-TECH";
// The former product's folder under the publisher's.
constexpr std::wstring_view DOSSIER_ANCIEN = L"Pinola";
constexpr const wchar_t* CLE_RUN = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Where the installer records the chosen language.
constexpr const wchar_t* CLE_PRODUIT = L"Software\\ZELTRA-TECH\\Zeltra Memo";

// A variable counts only when it is set and not empty.
std::optional<std::wstring> variable(const wchar_t* nom)
{
    const wchar_t* valeur = ::_wgetenv(nom);
    if (valeur == nullptr || *valeur == L'\0')
        return std::nullopt;
    // Copied, because the pointer belongs to the runtime's environment and a later change to the
    // variable may invalidate it.
    return std::wstring(valeur);
}

fs::path dossier_personnel()
{
    if (auto profil = variable(L"USERPROFILE"))
        return *profil;
    // No USERPROFILE (a service started with a bare environment): the shell knows.
    PWSTR chemin = nullptr;
    const HRESULT resultat = ::SHGetKnownFolderPath(FOLDERID_Profile, KF_FLAG_DEFAULT, nullptr, &chemin);
    // The result is copied out and the shell's buffer freed before any throw; the buffer has to be
    // freed whether or not the call succeeded.
    std::optional<fs::path> trouve;
    if (SUCCEEDED(resultat) && chemin != nullptr && *chemin != L'\0')
        trouve = fs::path(chemin);
    ::CoTaskMemFree(chemin);
    if (!trouve)
        throw ErreurPlateforme("dossier personnel introuvable : USERPROFILE n'est pas défini");
    return *trouve;
}

// %nom%, or the home directory standing in for it.
fs::path racine(const wchar_t* nom)
{
    if (auto valeur = variable(nom))
        return *valeur;
    return dossier_personnel();
}

fs::path dossier_produit(const wchar_t* nom)
{
    // NOM_PRODUIT is widened explicitly: a path built from narrow text would be read in the
    // system's code page, not as UTF-8.
    return racine(nom) / EDITEUR / large(NOM_PRODUIT);
}

// Closes a registry key however the caller leaves.
class Cle
{
public:
    Cle() = default;
    ~Cle()
    {
        if (cle_ != nullptr)
            ::RegCloseKey(cle_);
    }
    Cle(const Cle&) = delete;
    Cle& operator=(const Cle&) = delete;
    // Output parameter for the registry open calls. Use it once per object: a second open would
    // overwrite the first handle without closing it.
    HKEY* adresse() { return &cle_; }
    HKEY get() const { return cle_; }

private:
    HKEY cle_ = nullptr;
};

// Registry calls return their error instead of setting GetLastError, so the caller passes that
// code in.
[[noreturn]] void refuser(const char* quoi, LSTATUS code)
{
    throw ErreurPlateforme(std::string(quoi) + " : " + texte_windows::message_systeme(static_cast<DWORD>(code)) +
                           " (erreur " + std::to_string(code) + ")");
}

} // namespace

fs::path PlateformeWindows::config_dir() const
{
    return dossier_produit(L"APPDATA");
}

fs::path PlateformeWindows::data_dir() const
{
    // Lies inside config_dir, so one rename of the product folder carries configuration and data
    // together.
    return dossier_produit(L"APPDATA") / "data";
}

fs::path PlateformeWindows::state_dir() const
{
    return dossier_produit(L"LOCALAPPDATA") / "state";
}

fs::path PlateformeWindows::log_dir() const
{
    return dossier_produit(L"LOCALAPPDATA") / "logs";
}

void PlateformeWindows::migrer_anciens_chemins() const
{
    // With both variables unset, both roots are the home directory; once the first pass has moved
    // the folder, the second finds no old one and skips.
    for (const wchar_t* nom : {L"APPDATA", L"LOCALAPPDATA"}) {
        std::error_code erreur;
        const fs::path editeur = racine(nom) / EDITEUR;
        const fs::path ancien = editeur / DOSSIER_ANCIEN;
        const fs::path nouveau = editeur / large(NOM_PRODUIT);
        // Anything already at the new name blocks the move, so this must run before preparer
        // creates the folders.
        if (!fs::is_directory(ancien, erreur) || fs::exists(fs::symlink_status(nouveau, erreur)))
            continue;
        // Moved whole or left as it is: a failed rename loses nothing, and
        // preparer then creates the new folder empty.
        fs::rename(ancien, nouveau, erreur);
    }
}

std::optional<std::string> PlateformeWindows::langue_installateur() const
{
    wchar_t tampon[64];
    // Counted in bytes: 64 wide characters make 128. RegGetValueW ends the string with a null even
    // when the stored data lacks one, which the view below relies on. A value too long for the
    // buffer fails and counts as no language.
    DWORD taille = sizeof tampon;
    if (::RegGetValueW(HKEY_CURRENT_USER, CLE_PRODUIT, L"Langue", RRF_RT_REG_SZ, nullptr, tampon, &taille) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::string valeur = utf8(std::wstring_view(tampon));
    for (char& c : valeur) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (valeur == "french")
        return "fr";
    if (valeur == "english")
        return "en";
    if (valeur == "spanish")
        return "es";
    // Accepts locale forms: "fr-CA" gives "fr". "spanish" needs its own test above because it
    // starts with "sp". A shorter or empty value is kept whole and matches nothing.
    const std::string debut = valeur.substr(0, 2);
    if (debut == "fr" || debut == "en" || debut == "es")
        return debut;
    return std::nullopt;
}

bool PlateformeWindows::demarrage_auto_actif() const
{
    Cle cle;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, CLE_RUN, 0, KEY_QUERY_VALUE, cle.adresse()) != ERROR_SUCCESS)
        return false;
    const std::wstring nom = large(NOM_PRODUIT);
    // Null outputs ask only whether the value exists; the command it holds is not compared with
    // the current one.
    return ::RegQueryValueExW(cle.get(), nom.c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void PlateformeWindows::activer_demarrage_auto(bool actif, const std::string& commande) const
{
    const std::wstring nom = large(NOM_PRODUIT);
    Cle cle;
    // Switching off opens the key without creating it, and a value already absent counts as
    // success, so it can be repeated.
    if (!actif) {
        const LSTATUS ouverture = ::RegOpenKeyExW(HKEY_CURRENT_USER, CLE_RUN, 0, KEY_SET_VALUE, cle.adresse());
        // No Run key at all: no value to remove either.
        if (ouverture == ERROR_FILE_NOT_FOUND)
            return;
        if (ouverture != ERROR_SUCCESS)
            refuser("démarrage automatique impossible à retirer", ouverture);
        const LSTATUS suppression = ::RegDeleteValueW(cle.get(), nom.c_str());
        if (suppression != ERROR_SUCCESS && suppression != ERROR_FILE_NOT_FOUND)
            refuser("démarrage automatique impossible à retirer", suppression);
        return;
    }
    // Opens the key, or creates it when the user has none yet.
    const LSTATUS ouverture = ::RegCreateKeyExW(HKEY_CURRENT_USER, CLE_RUN, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                KEY_SET_VALUE, nullptr, cle.adresse(), nullptr);
    if (ouverture != ERROR_SUCCESS)
        refuser("démarrage automatique impossible à inscrire", ouverture);
    // Kept in a variable so that the buffer outlives the write. A 10-character command is stored
    // as (10 + 1) * 2 = 22 bytes.
    const std::wstring donnees = large(commande);
    // REG_SZ data is counted in bytes, its final null included.
    const LSTATUS ecriture =
        ::RegSetValueExW(cle.get(), nom.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(donnees.c_str()),
                         static_cast<DWORD>((donnees.size() + 1) * sizeof(wchar_t)));
    if (ecriture != ERROR_SUCCESS)
        refuser("démarrage automatique impossible à inscrire", ecriture);
}

std::unique_ptr<Plateforme> plateforme()
{
    return std::make_unique<PlateformeWindows>();
}

std::string commande_lancement()
{
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;) {
        // When the path does not fit, the call cuts it and returns the buffer's full size;
        // otherwise it returns the length without the final null.
        const DWORD n = ::GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0)
            throw ErreurPlateforme("chemin du programme introuvable (erreur " + std::to_string(::GetLastError()) + ")");
        // A full buffer may hold a cut path: try again with more room.
        if (n < chemin.size()) {
            chemin.resize(n);
            break;
        }
        // Room grows from 260 to 520, then 1040 characters, until the path fits.
        chemin.resize(chemin.size() * 2);
    }
    // The quotes keep a path with spaces, such as one under Program Files, as a single argument.
    return '"' + utf8(std::wstring_view(chemin)) + "\" run";
}

} // namespace zeltra
