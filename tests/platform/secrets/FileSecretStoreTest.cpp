#include "platform/secrets/FileSecretStore.h"
#include "platform/secrets/ErreurSecret.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using testing::HasSubstr;
using zeltra::ErreurSecret;
using zeltra::FileSecretStore;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

constexpr const char* CLE = "openai_api_key";

fs::perms mode(const fs::path& chemin)
{
    return fs::status(chemin).permissions() & fs::perms::mask;
}

void poser(const fs::path& fichier, const std::string& contenu)
{
    fs::create_directories(fichier.parent_path());
    std::ofstream(fichier, std::ios::binary) << contenu;
}

std::vector<std::string> contenu_du_dossier(const fs::path& dossier)
{
    std::vector<std::string> noms;
    for (const auto& entree : fs::directory_iterator(dossier))
        noms.push_back(entree.path().filename().string());
    return noms;
}

TEST(FileSecretStore, UneCleEnregistreeDevientUnFichierPriveSansFinDeLigne)
{
    RepertoireTemporaire tmp;
    // Neither the configuration directory nor its parent exist yet.
    const fs::path config = tmp / "profil/zeltra-memo";
    const FileSecretStore store(config);
    EXPECT_EQ(store.nom(), "fichier");
    EXPECT_FALSE(store.sur());
    EXPECT_EQ(store.description(), "fichiers protégés (repli, moins sûr qu'un coffre système)");
    EXPECT_EQ(store.dossier(), config / "secrets");

    store.ecrire(CLE, "sk-test-0123456789");
    const fs::path fichier = config / "secrets" / CLE;
    EXPECT_EQ(lire_fichier(fichier), "sk-test-0123456789");
    EXPECT_EQ(mode(fichier), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(mode(config / "secrets"), fs::perms::owner_all);
    EXPECT_EQ(contenu_du_dossier(config / "secrets"), std::vector<std::string>{CLE});
    EXPECT_EQ(store.lire(CLE), "sk-test-0123456789");
    EXPECT_EQ(store.lire("autre_cle"), std::nullopt);
}

TEST(FileSecretStore, LaLectureRogneLeTexteEtUnFichierVideOuAbsentNeDonneRien)
{
    struct Cas {
        std::string contenu;
        std::optional<std::string> lu;
    };
    const Cas cas[] = {
        {"sk-abc\n  ", "sk-abc"}, {"\t sk-def\r\n", "sk-def"}, {"sk a b", "sk a b"},
        {"", std::nullopt},       {" \r\n\t ", std::nullopt},
    };
    RepertoireTemporaire config;
    const FileSecretStore store(config.chemin());
    for (const auto& [contenu, lu] : cas) {
        poser(config / "secrets" / CLE, contenu);
        EXPECT_EQ(store.lire(CLE), lu) << "fichier « " << contenu << " »";
    }

    fs::remove(config / "secrets" / CLE);
    EXPECT_EQ(store.lire(CLE), std::nullopt);
    // Something that is not a file under that name cannot be read as one.
    fs::create_directory(config / "secrets" / CLE);
    EXPECT_EQ(store.lire(CLE), std::nullopt);
}

TEST(FileSecretStore, LEcritureRogneLeTexteEtUnTexteBlancEfface)
{
    struct Cas {
        std::optional<std::string> ecrit;
        std::optional<std::string> fichier;
    };
    const Cas cas[] = {
        {"  sk-1 \n", "sk-1"},
        {"sk-2\r\n\t", "sk-2"},
        {" \n\t", std::nullopt},
        {"sk-3", "sk-3"},
        {"", std::nullopt},
        {"sk-4", "sk-4"},
        {std::nullopt, std::nullopt},
        // Erasing what is not there is fine.
        {std::nullopt, std::nullopt},
    };
    RepertoireTemporaire config;
    const FileSecretStore store(config.chemin());
    const fs::path fichier = config / "secrets" / CLE;
    for (const auto& [ecrit, attendu] : cas) {
        store.ecrire(CLE, ecrit);
        const std::string trace = ecrit ? "« " + *ecrit + " »" : "absent";
        if (attendu)
            EXPECT_EQ(lire_fichier(fichier), *attendu) << trace;
        else
            EXPECT_FALSE(fs::exists(fichier)) << trace;
        EXPECT_EQ(store.lire(CLE), attendu) << trace;
    }
}

TEST(FileSecretStore, EffacerSansDossierNiFichierNEchouePas)
{
    RepertoireTemporaire tmp;
    const FileSecretStore store(tmp / "jamais-cree");
    EXPECT_NO_THROW(store.ecrire(CLE, std::nullopt));
    EXPECT_FALSE(fs::exists(tmp / "jamais-cree"));
}

TEST(FileSecretStore, RemplacerUneCleResserreLesDroitsDuDossierEtDuFichier)
{
    RepertoireTemporaire config;
    const fs::path dossier = config / "secrets";
    poser(dossier / CLE, "ancienne");
    fs::permissions(dossier, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dossier / CLE,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    const FileSecretStore store(config.chemin());
    store.ecrire(CLE, "nouvelle");
    EXPECT_EQ(lire_fichier(dossier / CLE), "nouvelle");
    EXPECT_EQ(mode(dossier), fs::perms::owner_all);
    EXPECT_EQ(mode(dossier / CLE), fs::perms::owner_read | fs::perms::owner_write);
    // Nothing left behind by the write.
    EXPECT_EQ(contenu_du_dossier(dossier), std::vector<std::string>{CLE});
}

TEST(FileSecretStore, UnDossierImpossibleACreerDonneUneErreurClaire)
{
    RepertoireTemporaire config;
    // A file where the folder should be: even root cannot make the folder.
    poser(config / "secrets", "pas un dossier");
    const FileSecretStore store(config.chemin());
    try {
        store.ecrire(CLE, "sk-test");
        FAIL() << "aucune erreur";
    } catch (const ErreurSecret& e) {
        EXPECT_THAT(e.what(), HasSubstr(CLE));
        EXPECT_THAT(e.what(), HasSubstr((config / "secrets").string()));
        EXPECT_THAT(e.what(), testing::Not(HasSubstr("sk-test")));
    }
    EXPECT_EQ(lire_fichier(config / "secrets"), "pas un dossier");
    EXPECT_EQ(store.lire(CLE), std::nullopt);
    EXPECT_NO_THROW(store.ecrire(CLE, std::nullopt));
}

TEST(FileSecretStore, UnDossierEnLectureSeuleDonneUneErreurEtGardeLAncienneCle)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root passe outre les droits : le cas du fichier à la place du dossier le remplace";
    RepertoireTemporaire config;
    const FileSecretStore store(config.chemin());
    store.ecrire(CLE, "ancienne");
    const fs::path dossier = config / "secrets";
    fs::permissions(dossier, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);

    EXPECT_THROW(store.ecrire(CLE, "nouvelle"), ErreurSecret);
    EXPECT_THROW(store.ecrire(CLE, std::nullopt), ErreurSecret);
    fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(lire_fichier(dossier / CLE), "ancienne");
    EXPECT_EQ(contenu_du_dossier(dossier), std::vector<std::string>{CLE});
}

// A write that fails half-way (here the file size limit, which binds root
// too) keeps the old key whole and leaves no temporary file.
TEST(FileSecretStore, UneEcritureInterrompueGardeLAncienneCleEtNeLaisseRien)
{
    RepertoireTemporaire config;
    const FileSecretStore store(config.chemin());
    store.ecrire(CLE, "ancienne");

    rlimit avant{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &avant), 0);
    const auto signal_avant = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = avant;
    limite.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    bool refuse = false;
    try {
        store.ecrire(CLE, "une-cle-bien-plus-longue");
    } catch (const ErreurSecret&) {
        refuse = true;
    }
    ::setrlimit(RLIMIT_FSIZE, &avant);
    std::signal(SIGXFSZ, signal_avant);

    EXPECT_TRUE(refuse);
    EXPECT_EQ(store.lire(CLE), "ancienne");
    EXPECT_EQ(contenu_du_dossier(config / "secrets"), std::vector<std::string>{CLE});
}

TEST(FileSecretStore, UnNomQuiSortiraitDuDossierEstRefuse)
{
    RepertoireTemporaire tmp;
    const FileSecretStore store(tmp / "config");
    poser(tmp / "config/voisin", "ne pas toucher");
    const std::string noms[] = {"", ".", "..", "../voisin", "a/b", "a\\b", "c:d", std::string("x\0y", 3)};
    for (const auto& nom : noms) {
        EXPECT_THROW(store.ecrire(nom, "sk-test"), ErreurSecret) << nom;
        EXPECT_EQ(store.lire(nom), std::nullopt) << nom;
    }
    EXPECT_EQ(lire_fichier(tmp / "config/voisin"), "ne pas toucher");
    EXPECT_FALSE(fs::exists(tmp / "config/secrets"));
}

} // namespace
