// Windows: files held by another process (a scanner, the indexer) make a
// rename or a delete fail for a while; the operations retry until it lets go.
#include "AttenteSortie.h"
#include "log/Journal.h"
#include "platform/fichiers/FichiersRobustes.h"
#include "platform/processus/ProcessusEnfant.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace
{

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using zeltra::OptionsProcessus;
using zeltra::ProcessusEnfant;
using zeltra::test::attendre_ligne;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

const fs::path& dossier_journal()
{
    static const RepertoireTemporaire* const dossier = [] {
        auto* d = new RepertoireTemporaire;
        zeltra::preparer_journal(d->chemin());
        return d;
    }();
    return dossier->chemin();
}

[[maybe_unused]] const fs::path& journal_pret = dossier_journal();

// The log lines written since the previous call.
std::string nouvelles_lignes()
{
    static std::size_t lu = 0;
    zeltra::journal_processus().vider();
    const std::string tout = lire_fichier(dossier_journal() / "zeltra-memo.log");
    const std::string nouveau = tout.substr(std::min(lu, tout.size()));
    lu = tout.size();
    return nouveau;
}

void ecrire(const fs::path& chemin, const std::string& texte)
{
    std::ofstream(chemin, std::ios::binary) << texte;
}

// Another process holding `fichier` open, without sharing its deletion, for
// `ms` milliseconds from the moment this returns.
ProcessusEnfant tenir(const fs::path& fichier, int ms)
{
    OptionsProcessus options;
    options.sortie_capturee = true;
    ProcessusEnfant enfant({ZM_SONDE_WINDOWS, "tenir", fichier.string(), std::to_string(ms)}, options);
    if (!attendre_ligne(enfant, "tenu"))
        throw std::runtime_error("la sonde n'a pas ouvert " + fichier.string());
    return enfant;
}

// Each operation against a file held about a second: the defaults (10
// attempts, half a second apart) outlast it, and success leaves no line.
TEST(FichiersRobustesWindows, UnFichierTenuUnInstantParUnAutreProcessusFinitParCeder)
{
    struct Cas {
        const char* nom;
        std::function<void(const fs::path&, const fs::path&)> operation;
    };
    const Cas cas[] = {
        {"supprimer", [](const fs::path& a, const fs::path&) { EXPECT_TRUE(zeltra::supprimer(a)); }},
        {"renommer", [](const fs::path& a, const fs::path& b) { EXPECT_EQ(zeltra::renommer(a, b), b); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        RepertoireTemporaire dossier;
        const fs::path source = dossier / "memo-ia-x";
        const fs::path cible = dossier / "moteur.zip";
        ecrire(source, "contenu");
        auto sonde = tenir(source, 1000);
        nouvelles_lignes();
        c.operation(source, cible);
        EXPECT_FALSE(fs::exists(source));
        EXPECT_EQ(nouvelles_lignes(), "");
        EXPECT_TRUE(sonde.attendre(std::chrono::seconds(30)));
        EXPECT_EQ(sonde.statut(), 0);
    }
}

TEST(FichiersRobustesWindows, UnFichierTenuAuDelaDesEssaisEchoueAvecSaLigne)
{
    RepertoireTemporaire dossier;
    const fs::path source = dossier / "memo-ia-y";
    ecrire(source, "contenu");
    auto sonde = tenir(source, 20000);
    nouvelles_lignes();

    EXPECT_FALSE(zeltra::supprimer(source, 3, 0.05));
    std::string ecrit = nouvelles_lignes();
    EXPECT_THAT(ecrit, HasSubstr("WARNING pinola.fichiers: suppression de memo-ia-y : abandon après 3 essais ("));

    try {
        zeltra::renommer(source, dossier / "b.zip", 2, 0.05);
        ADD_FAILURE() << "renommé";
    } catch (const fs::filesystem_error& erreur) {
        EXPECT_TRUE(zeltra::fichiers_systeme::erreur_passagere(erreur.code())) << erreur.code().value();
    }
    ecrit = nouvelles_lignes();
    EXPECT_THAT(ecrit, HasSubstr("WARNING pinola.fichiers: renommage de memo-ia-y : abandon après 2 essais ("));
    EXPECT_EQ(lire_fichier(source), "contenu");
    sonde.tuer();
}

// A permanent error is not retried: with a minute between attempts, a retry
// would outlast the test's time limit.
TEST(FichiersRobustesWindows, UneErreurPermanenteEchoueAussitot)
{
    RepertoireTemporaire dossier;
    fs::create_directory(dossier / "modele");
    nouvelles_lignes();
    EXPECT_FALSE(zeltra::supprimer(dossier / "modele", 10, 60));
    EXPECT_TRUE(fs::is_directory(dossier / "modele"));
    EXPECT_THAT(nouvelles_lignes(), HasSubstr("WARNING pinola.fichiers: suppression de modele : "));

    EXPECT_TRUE(zeltra::supprimer(dossier / "absent", 10, 60));
    try {
        zeltra::renommer(dossier / "absent", dossier / "cible", 10, 60);
        ADD_FAILURE() << "renommé";
    } catch (const fs::filesystem_error& erreur) {
        EXPECT_TRUE(zeltra::fichiers_systeme::fichier_absent(erreur.code())) << erreur.code().value();
    }
    EXPECT_EQ(nouvelles_lignes(), "");
}

// No handle of ours is left on a temporary file: it can be renamed over an
// existing file and deleted at once, without a single retry.
TEST(FichiersRobustesWindows, UnFichierTemporaireSeRenommeEtSeSupprimeAussitot)
{
    RepertoireTemporaire dossier;
    const fs::path temporaire = zeltra::fichier_temporaire("memo-vosk-", ".zip", dossier.chemin());
    EXPECT_EQ(temporaire.parent_path(), dossier.chemin());
    EXPECT_EQ(fs::file_size(temporaire), 0u);
    ecrire(temporaire, "archive");
    ecrire(dossier / "modele.zip", "ancien");
    EXPECT_EQ(zeltra::renommer(temporaire, dossier / "modele.zip", 1, 0), dossier / "modele.zip");
    EXPECT_EQ(lire_fichier(dossier / "modele.zip"), "archive");
    EXPECT_TRUE(zeltra::supprimer(dossier / "modele.zip", 1, 0));
    EXPECT_FALSE(fs::exists(dossier / "modele.zip"));
}

} // namespace
