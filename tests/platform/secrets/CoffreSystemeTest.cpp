// Run by bus-prive.sh against a real gnome-keyring-daemon on a private
// session bus, or against no keyring at all; each suite runs only in the
// environment it was written for (ZM_TEST_BUS).
#include "platform/PlateformeLinux.h"
#include "platform/secrets/ChoixSecretStore.h"
#include "platform/secrets/ErreurSecret.h"
#include "platform/secrets/FileSecretStore.h"
#include "platform/secrets/TrousseauDirect.h"
#include "platform/services/KeyringSecretStore.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::ErreurSecret;
using zeltra::KeyringSecretStore;
using zeltra::SecretStore;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;
using zeltra::test::TrousseauDirect;
using Horloge = std::chrono::steady_clock;

// A keyring that cannot be used must not hold the start-up longer than
// this: the choice gives each call two seconds and stops at the first
// failure.
constexpr auto ATTENTE_MAXIMALE = 5s;

template <const char* MODE> class SurBus : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* mode = std::getenv("ZM_TEST_BUS");
        if (mode == nullptr || std::string(mode) != MODE)
            GTEST_SKIP() << "à lancer par bus-prive.sh " << MODE;
    }

    // The store chosen on `config`, and how long the choice took.
    std::unique_ptr<SecretStore> choisir(Horloge::duration& duree) const
    {
        const auto debut = Horloge::now();
        auto store = zeltra::choisir_secret_store(config_.chemin());
        duree = Horloge::now() - debut;
        return store;
    }

    void verifier_le_repli(const SecretStore& store, Horloge::duration duree) const
    {
        EXPECT_EQ(store.nom(), "fichier");
        EXPECT_FALSE(store.sur());
        EXPECT_EQ(store.description(), "fichiers protégés (repli, moins sûr qu'un coffre système)");
        EXPECT_LT(duree, ATTENTE_MAXIMALE);
        // The fallback works on the configuration directory it was given.
        store.ecrire("openai_api_key", "sk-repli\n");
        EXPECT_EQ(lire_fichier(config_ / "secrets/openai_api_key"), "sk-repli");
        EXPECT_EQ(store.lire("openai_api_key"), "sk-repli");
    }

    RepertoireTemporaire config_;
};

// Whether some program owns `nom` on the session bus right now.
bool present_sur_le_bus(const std::string& nom)
{
    const std::string commande = "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                                 "org.freedesktop.DBus.NameHasOwner string:" +
                                 nom + " | grep -q 'boolean true'";
    return std::system(commande.c_str()) == 0;
}

constexpr char COFFRE[] = "coffre";
constexpr char COFFRE_ECRAN[] = "coffre-ecran";
constexpr char COFFRE_FERME[] = "coffre-ferme";
constexpr char SANS_SERVICE[] = "sans-service";
constexpr char SANS_BUS[] = "sans-bus";

using CoffreOuvert = SurBus<COFFRE>;
using CoffreVerrouille = SurBus<COFFRE_ECRAN>;
using CoffreFerme = SurBus<COFFRE_FERME>;
using SansService = SurBus<SANS_SERVICE>;
using SansBus = SurBus<SANS_BUS>;

TEST_F(CoffreOuvert, LeChoixRetientLeCoffreEtNeLaissePasLaSonde)
{
    Horloge::duration duree{};
    const auto store = choisir(duree);
    EXPECT_EQ(store->nom(), "keyring");
    EXPECT_TRUE(store->sur());
    EXPECT_EQ(store->description(), "coffre système (gnome-keyring-daemon)");
    EXPECT_EQ(TrousseauDirect::compter("_sonde"), 0);
    EXPECT_FALSE(fs::exists(config_ / "secrets"));
}

TEST_F(CoffreOuvert, UneCleSEcritSeRelitSeRemplaceEtSEfface)
{
    const KeyringSecretStore store;
    EXPECT_EQ(store.lire("openai_api_key"), std::nullopt);

    store.ecrire("openai_api_key", "sk-premiere");
    EXPECT_EQ(store.lire("openai_api_key"), "sk-premiere");
    EXPECT_EQ(TrousseauDirect::lire("zeltra-memo", "openai_api_key"), "sk-premiere");

    // Replaced, not added beside.
    store.ecrire("openai_api_key", "sk-seconde");
    EXPECT_EQ(store.lire("openai_api_key"), "sk-seconde");
    EXPECT_EQ(TrousseauDirect::compter("openai_api_key"), 1);

    // Another secret is another item.
    store.ecrire("anthropic_api_key", "sk-ant-1");
    EXPECT_EQ(store.lire("anthropic_api_key"), "sk-ant-1");
    EXPECT_EQ(store.lire("openai_api_key"), "sk-seconde");

    store.ecrire("openai_api_key", std::nullopt);
    EXPECT_EQ(store.lire("openai_api_key"), std::nullopt);
    EXPECT_EQ(TrousseauDirect::compter("openai_api_key"), 0);
    EXPECT_EQ(store.lire("anthropic_api_key"), "sk-ant-1");
    // Erasing what is not there is fine.
    EXPECT_NO_THROW(store.ecrire("openai_api_key", std::nullopt));
}

TEST_F(CoffreOuvert, LeTexteEstRogneEtUnTexteBlancEfface)
{
    const KeyringSecretStore store;
    store.ecrire("cle_collee", "  sk-collee-avec-sa-fin \r\n");
    EXPECT_EQ(TrousseauDirect::lire("zeltra-memo", "cle_collee"), "sk-collee-avec-sa-fin");
    EXPECT_EQ(store.lire("cle_collee"), "sk-collee-avec-sa-fin");

    store.ecrire("cle_collee", " \n\t");
    EXPECT_EQ(TrousseauDirect::compter("cle_collee"), 0);
}

TEST_F(CoffreOuvert, LaCleDeLAncienProduitEstLueJusquACeQuUneNouvelleSoitEcrite)
{
    TrousseauDirect::ecrire(TrousseauDirect::SCHEMA_ANCIEN, "zeltra-pinola", "cle_heritee", "sk-ancienne");
    const KeyringSecretStore store;
    EXPECT_EQ(store.lire("cle_heritee"), "sk-ancienne");

    // An item of this product emptied by hand does not hide the former one.
    TrousseauDirect::ecrire(std::string(KeyringSecretStore::SCHEMA), "zeltra-memo", "cle_heritee", "");
    EXPECT_EQ(store.lire("cle_heritee"), "sk-ancienne");

    store.ecrire("cle_heritee", "sk-nouvelle");
    EXPECT_EQ(store.lire("cle_heritee"), "sk-nouvelle");
    // The former product's item is never written nor erased.
    EXPECT_EQ(TrousseauDirect::lire("zeltra-pinola", "cle_heritee"), "sk-ancienne");
    store.ecrire("cle_heritee", std::nullopt);
    EXPECT_EQ(TrousseauDirect::lire("zeltra-pinola", "cle_heritee"), "sk-ancienne");
    EXPECT_EQ(store.lire("cle_heritee"), "sk-ancienne");
}

// Locked after the key was stored, as a session lock may do, with a screen
// where the keyring's unlock prompt would open and wait for an answer: the
// choice falls back on the files, and the store in use refuses or reads
// nothing at once, without opening a prompt.
TEST_F(CoffreVerrouille, UnCoffreVerrouilleNOuvreAucuneInviteEtNeRetientPersonne)
{
    const KeyringSecretStore store(2s);
    store.ecrire("cle_verrouillee", "sk-avant-verrou");
    TrousseauDirect::verrouiller_collection_par_defaut();
    ASSERT_TRUE(TrousseauDirect::collection_par_defaut_verrouillee());

    Horloge::duration duree{};
    const auto choisi = choisir(duree);
    verifier_le_repli(*choisi, duree);

    const auto debut = Horloge::now();
    EXPECT_THROW(store.ecrire("cle_verrouillee", "sk-apres-verrou"), ErreurSecret);
    EXPECT_EQ(store.lire("cle_verrouillee"), std::nullopt);
    EXPECT_NO_THROW(store.ecrire("cle_verrouillee", std::nullopt));
    EXPECT_LT(Horloge::now() - debut, ATTENTE_MAXIMALE);

    EXPECT_FALSE(present_sur_le_bus("org.gnome.keyring.SystemPrompter"));
    EXPECT_TRUE(TrousseauDirect::collection_par_defaut_verrouillee());
}

TEST_F(CoffreFerme, SansTrousseauDeverrouilleLeChoixSeRabatSurLesFichiers)
{
    Horloge::duration duree{};
    const auto store = choisir(duree);
    verifier_le_repli(*store, duree);
}

TEST_F(SansService, LeChoixSeRabatSurLesFichiersSansDemarrerDeService)
{
    Horloge::duration duree{};
    const auto store = choisir(duree);
    verifier_le_repli(*store, duree);
    // The bus could start the keyring daemon on demand; the choice must not
    // have asked it to.
    EXPECT_FALSE(present_sur_le_bus("org.freedesktop.secrets"));
}

TEST_F(SansService, LaPlateformeChoisitUneFoisPourTousLesFilsSurSonDossierDeConfiguration)
{
    const zeltra::PlateformeLinux plateforme;
    std::vector<const SecretStore*> vus(8, nullptr);
    {
        std::vector<std::jthread> fils;
        for (auto& vu : vus)
            fils.emplace_back([&plateforme, &vu] { vu = &plateforme.secret_store(); });
    }
    for (const auto* vu : vus)
        EXPECT_EQ(vu, &plateforme.secret_store());
    EXPECT_EQ(plateforme.secret_store().nom(), "fichier");

    plateforme.stocker_secret("openai_api_key", "sk-plateforme \n");
    EXPECT_EQ(lire_fichier(plateforme.config_dir() / "secrets/openai_api_key"), "sk-plateforme");
    EXPECT_EQ(plateforme.lire_secret("openai_api_key"), "sk-plateforme");
    plateforme.stocker_secret("openai_api_key", std::nullopt);
    EXPECT_EQ(plateforme.lire_secret("openai_api_key"), std::nullopt);
}

TEST_F(SansBus, LeChoixSeRabatSurLesFichiers)
{
    Horloge::duration duree{};
    const auto store = choisir(duree);
    verifier_le_repli(*store, duree);
}

} // namespace
