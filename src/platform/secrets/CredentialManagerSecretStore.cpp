/*
 * Keeps secrets as generic credentials of Windows, converting names to wide strings while the
 * values stay bytes. Reads try the current prefix, then the former one; writes and erasures touch
 * the current one only.
 */
#include "platform/secrets/CredentialManagerSecretStore.h"

#include "platform/TexteWindows.h"
#include "platform/secrets/ErreurSecret.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it uses.
#include <wincred.h>

#include <memory>

namespace zeltra
{
namespace
{

using texte_windows::large;

std::wstring cible(std::string_view prefixe, const std::string& nom)
{
    return large(prefixe) + large(nom);
}

struct LibererCredential {
    void operator()(PCREDENTIALW credential) const { ::CredFree(credential); }
};

// The trimmed UTF-8 text of the credential; absent when it has none. A
// failure is returned apart.
struct Lecture {
    std::optional<std::string> texte;
    // Set for any error but "not found", so that lire can tell a missing credential from one it
    // could not read.
    bool echec = false;
};

Lecture chercher(std::string_view prefixe, const std::string& nom)
{
    PCREDENTIALW brute = nullptr;
    if (!::CredReadW(cible(prefixe, nom).c_str(), CRED_TYPE_GENERIC, 0, &brute))
        return {std::nullopt, ::GetLastError() != ERROR_NOT_FOUND};
    // CredReadW allocates the credential, and CredFree must release it on every path out.
    const std::unique_ptr<CREDENTIALW, LibererCredential> credential(brute);
    // The blob carries no terminator, so its length comes from the size field. This view and the
    // trimmed one point into the credential, hence the copy returned before it is freed.
    const std::string_view octets(reinterpret_cast<const char*>(credential->CredentialBlob),
                                  credential->CredentialBlobSize);
    const std::string_view texte = SecretStore::nettoyer(octets);
    if (texte.empty())
        return {};
    return {std::string(texte)};
}

} // namespace

std::string CredentialManagerSecretStore::description() const
{
    return "coffre système (Gestionnaire d'identification Windows)";
}

std::optional<std::string> CredentialManagerSecretStore::lire(const std::string& nom) const
{
    Lecture actuel = chercher(PREFIXE, nom);
    // Only a missing or blank credential leads to the former prefix; after a failed read, an old
    // key could otherwise pass for the current one.
    if (actuel.texte || actuel.echec)
        return actuel.texte;
    return chercher(PREFIXE_ANCIEN, nom).texte;
}

void CredentialManagerSecretStore::enregistrer(const std::string& nom, const std::string& texte) const
{
    // The structure takes non-const pointers and copies nothing: both strings must live until
    // CredWriteW returns.
    std::wstring nom_cible = cible(PREFIXE, nom);
    std::wstring compte = large(nom);
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = nom_cible.data();
    credential.UserName = compte.data();
    // Stored as UTF-8 bytes, as read back; the blob is limited to a few
    // kilobytes, far above any API key.
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(texte.data()));
    credential.CredentialBlobSize = static_cast<DWORD>(texte.size());
    // Kept after logoff, for this user on this computer only.
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    if (!::CredWriteW(&credential, 0))
        throw ErreurSecret("secret « " + nom +
                           " » impossible à enregistrer dans le Gestionnaire d'identification (erreur " +
                           std::to_string(::GetLastError()) + ")");
}

void CredentialManagerSecretStore::effacer(const std::string& nom) const
{
    ::CredDeleteW(cible(PREFIXE, nom).c_str(), CRED_TYPE_GENERIC, 0);
}

} // namespace zeltra
