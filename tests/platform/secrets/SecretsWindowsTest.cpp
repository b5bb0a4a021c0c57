// Windows: the Credential Manager store and the file store it falls back on
// behave alike; the choice keeps no probe behind.
#include "platform/secrets/ChoixSecretStore.h"
#include "platform/secrets/CredentialManagerSecretStore.h"
#include "platform/secrets/FileSecretStore.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After windows.h, whose types it uses.
#include <wincred.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

using zeltra::CredentialManagerSecretStore;
using zeltra::FileSecretStore;
using zeltra::SecretStore;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

// Names of this process only, so that the person's own keys are never touched.
std::string nom_essai(const std::string& base)
{
    // With the base "openai_api_key" in process 4242 the name is "openai_api_key_essai_4242", so
    // two runs at once do not share a credential either.
    return base + "_essai_" + std::to_string(::GetCurrentProcessId());
}

bool credential_present(const std::wstring& cible)
{
    // CredReadW allocates the credential only when it succeeds, so CredFree is due on that path
    // alone. A failure of whatever kind reads as absent.
    PCREDENTIALW credential = nullptr;
    if (!::CredReadW(cible.c_str(), CRED_TYPE_GENERIC, 0, &credential))
        return false;
    ::CredFree(credential);
    return true;
}

std::wstring large(const std::string& texte)
{
    // Widens char by char, which is right for ASCII only: a two-byte UTF-8 letter would become two
    // wide characters. The target names built here are ASCII.
    return std::wstring(texte.begin(), texte.end());
}

TEST(SecretsWindows, EcrireRelireRemplacerEffacerDansChaqueStore)
{
    RepertoireTemporaire config;
    // Factories rather than stores, so that each store is built in its own turn of the loop. The
    // second one captures `config` by reference, and `config` outlives the loop.
    const std::pair<const char*, std::function<std::unique_ptr<SecretStore>()>> stores[] = {
        {"credentials", [] { return std::make_unique<CredentialManagerSecretStore>(); }},
        {"fichier", [&] { return std::make_unique<FileSecretStore>(config.chemin()); }},
    };
    const std::string nom = nom_essai("openai_api_key");
    for (const auto& [attendu, fabrique] : stores) {
        SCOPED_TRACE(attendu);
        const auto store = fabrique();
        EXPECT_EQ(store->nom(), attendu);
        EXPECT_EQ(store->lire(nom), std::nullopt);

        // Pasted with its line end: stored and read without it.
        store->ecrire(nom, "  sk-première-clé\r\n");
        EXPECT_EQ(store->lire(nom), "sk-première-clé");
        store->ecrire(nom, "sk-seconde");
        EXPECT_EQ(store->lire(nom), "sk-seconde");

        // A text with nothing left once trimmed counts as no key: it replaces "sk-seconde" and
        // then reads as absent, as after an explicit erase.
        store->ecrire(nom, " \n");
        EXPECT_EQ(store->lire(nom), std::nullopt);
        store->ecrire(nom, "sk-troisieme");
        store->ecrire(nom, std::nullopt);
        EXPECT_EQ(store->lire(nom), std::nullopt);
        // Erasing a key that is already gone is accepted in silence.
        EXPECT_NO_THROW(store->ecrire(nom, std::nullopt));
    }
    // Asks Windows itself, past the store, under the store's full target name: the prefix
    // "zeltra-memo:" and the key name.
    EXPECT_FALSE(credential_present(large("zeltra-memo:" + nom)));
}

TEST(SecretsWindows, LeFichierDUneCleEstSonTexteSeul)
{
    RepertoireTemporaire config;
    const FileSecretStore store(config.chemin());
    store.ecrire("openai_api_key", "sk-abc\n");
    EXPECT_EQ(lire_fichier(config / "secrets" / "openai_api_key"), "sk-abc");
}

TEST(SecretsWindows, LaCleDeLAncienProduitEstLueJamaisEcriteNiEffacee)
{
    const std::string nom = nom_essai("anthropic_api_key");
    // Laid with the Win32 call, under another prefix than the one the store writes to.
    const std::wstring ancienne = large("zeltra-pinola:" + nom);
    std::string texte = "sk-ancienne";
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    // The structure wants non-const pointers, though CredWriteW only reads them. It points into
    // `ancienne` and `texte`, which must live until the call returns.
    credential.TargetName = const_cast<wchar_t*>(ancienne.c_str());
    credential.CredentialBlob = reinterpret_cast<LPBYTE>(texte.data());
    // The size is in bytes, without a terminating null: 11 for "sk-ancienne".
    credential.CredentialBlobSize = static_cast<DWORD>(texte.size());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    ASSERT_TRUE(::CredWriteW(&credential, 0));

    const CredentialManagerSecretStore store;
    EXPECT_EQ(store.lire(nom), "sk-ancienne");
    store.ecrire(nom, "sk-nouvelle");
    EXPECT_EQ(store.lire(nom), "sk-nouvelle");
    // Erasing removes the new entry only, so the older one shows through again at the next read.
    store.ecrire(nom, std::nullopt);
    EXPECT_TRUE(credential_present(ancienne));
    EXPECT_EQ(store.lire(nom), "sk-ancienne");
    ::CredDeleteW(ancienne.c_str(), CRED_TYPE_GENERIC, 0);
}

TEST(SecretsWindows, LeChoixPrendLeGestionnaireEtNeLaissePasDeSonde)
{
    RepertoireTemporaire config;
    const auto store = zeltra::choisir_secret_store(config.chemin());
    EXPECT_EQ(store->nom(), "credentials");
    EXPECT_TRUE(store->sur());
    EXPECT_EQ(store->description(), "coffre système (Gestionnaire d'identification Windows)");
    EXPECT_FALSE(credential_present(L"zeltra-memo:_sonde"));
    // The file store's folder would be a trace of the fallback having been used.
    EXPECT_FALSE(std::filesystem::exists(config / "secrets"));
}

} // namespace
