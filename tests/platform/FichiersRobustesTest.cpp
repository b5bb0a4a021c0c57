/*
 * Checks temporary file creation, deletion and renaming on a POSIX system, with the log lines they
 * leave. A refused permission is retried up to a given number of attempts and then ends in a
 * single line, while an absent source or a directory fails at once. On failure supprimer returns
 * false, whereas renommer throws filesystem_error. The tests share one process-wide log, so those
 * that check it first call nouvelles_lignes to skip what earlier tests wrote, then call it again
 * after the operation.
 */
#include "platform/fichiers/FichiersRobustes.h"
#include "log/Journal.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace
{

namespace fs = std::filesystem;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

// The process's log, set up once in a folder of its own.
const fs::path& dossier_journal()
{
    // The folder is deliberately not deleted: the process's log keeps its file there, and must not
    // lose it while static objects are being destroyed at exit.
    static const RepertoireTemporaire* const dossier = [] {
        auto* d = new RepertoireTemporaire;
        zeltra::preparer_journal(d->chemin());
        return d;
    }();
    return dossier->chemin();
}

// Initialising this reference runs the set-up during static initialisation, before the first test
// can log anything.
[[maybe_unused]] const fs::path& journal_pret = dossier_journal();

// The log lines written since the previous call.
std::string nouvelles_lignes()
{
    // Offset in bytes already returned, kept between calls. Calling the function and ignoring its
    // result therefore just moves the mark to the end of the log.
    static std::size_t lu = 0;
    zeltra::journal_processus().vider();
    const std::string tout = lire_fichier(dossier_journal() / "zeltra-memo.log");
    // The bound keeps substr from throwing if the file is ever shorter than the mark.
    const std::string nouveau = tout.substr(std::min(lu, tout.size()));
    lu = tout.size();
    return nouveau;
}

void ecrire(const fs::path& chemin, const std::string& texte)
{
    std::ofstream(chemin, std::ios::binary) << texte;
}

// Counts line ends, so a last line without one is not counted.
int lignes(const std::string& texte)
{
    return static_cast<int>(std::count(texte.begin(), texte.end(), '\n'));
}

TEST(FichierTemporaire, NeufVideFermeEtPriveDansLeDossierDonne)
{
    RepertoireTemporaire dossier;
    const fs::path a = zeltra::fichier_temporaire("memo-dictee-", ".wav", dossier.chemin());
    const fs::path b = zeltra::fichier_temporaire("memo-dictee-", ".wav", dossier.chemin());
    EXPECT_NE(a, b);
    for (const auto& chemin : {a, b}) {
        EXPECT_EQ(chemin.parent_path(), dossier.chemin());
        const std::string nom = chemin.filename().string();
        EXPECT_TRUE(nom.starts_with("memo-dictee-") && nom.ends_with(".wav")) << nom;
        // Longer than prefix and suffix together, so something distinctive stands between them.
        EXPECT_GT(nom.size(), std::string("memo-dictee-.wav").size());
        EXPECT_EQ(fs::file_size(chemin), 0u);
        // The mask leaves only the permission bits; the expected value is 0600, closed to group
        // and others.
        EXPECT_EQ(fs::status(chemin).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    }
    // No descriptor of ours is left open on it.
    for (const auto& entree : fs::directory_iterator("/proc/self/fd")) {
        std::error_code erreur;
        // A descriptor may be gone by the time its link is read, such as the one used to list this
        // very folder. With the error_code form, read_symlink then returns an empty path, which
        // differs from a, and does not throw.
        EXPECT_NE(fs::read_symlink(entree.path(), erreur), a);
    }
    // Without a folder: the system's temporary folder; without a suffix: none.
    const fs::path c = zeltra::fichier_temporaire("memo-ia-");
    EXPECT_EQ(c.parent_path(), fs::temp_directory_path());
    EXPECT_FALSE(c.has_extension());
    // This file lies in the system's folder, outside the test's own, so it has to be deleted here.
    EXPECT_TRUE(zeltra::supprimer(c));
    EXPECT_THROW(zeltra::fichier_temporaire("memo-", "", dossier / "absent"), fs::filesystem_error);
}

TEST(Supprimer, UnFichierAbsentEstDejaCeQuOnVeut)
{
    RepertoireTemporaire dossier;
    nouvelles_lignes();
    EXPECT_TRUE(zeltra::supprimer(dossier / "absent.wav"));
    ecrire(dossier / "present.wav", "x");
    EXPECT_TRUE(zeltra::supprimer(dossier / "present.wav"));
    EXPECT_FALSE(fs::exists(dossier / "present.wav"));
    EXPECT_EQ(nouvelles_lignes(), "");
}

TEST(Supprimer, UnDossierEchoueAussitotAvecUneLigne)
{
    RepertoireTemporaire dossier;
    fs::create_directory(dossier / "modele");
    nouvelles_lignes();
    // The default attempts and delay: a retry would take seconds, not fail at once.
    EXPECT_FALSE(zeltra::supprimer(dossier / "modele"));
    EXPECT_TRUE(fs::is_directory(dossier / "modele"));
    const std::string ecrit = nouvelles_lignes();
    EXPECT_EQ(lignes(ecrit), 1) << ecrit;
    EXPECT_NE(ecrit.find("WARNING pinola.fichiers"), std::string::npos) << ecrit;
    EXPECT_NE(ecrit.find("suppression de modele : " + std::make_error_code(std::errc::is_a_directory).message()),
              std::string::npos)
        << ecrit;
}

TEST(Supprimer, UnRefusDeDroitEstReessayePuisAbandonne)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root passe outre les droits du dossier";
    RepertoireTemporaire dossier;
    fs::create_directory(dossier / "verrou");
    ecrire(dossier / "verrou" / "a.zip", "x");
    // On POSIX, deleting an entry needs the write right on its folder, not on the file. Taking
    // that right from the folder makes each attempt fail with permission denied.
    fs::permissions(dossier / "verrou", fs::perms::owner_read | fs::perms::owner_exec);
    nouvelles_lignes();
    // Three attempts with a delay of a hundredth of a second keep the test short. The single line
    // expected below shows that attempts are not logged one by one.
    EXPECT_FALSE(zeltra::supprimer(dossier / "verrou" / "a.zip", 3, 0.01));
    // The rights come back before the checks, so that the folder's content can be removed again
    // whatever they find.
    fs::permissions(dossier / "verrou", fs::perms::owner_all);
    const std::string ecrit = nouvelles_lignes();
    EXPECT_EQ(lignes(ecrit), 1) << ecrit;
    EXPECT_NE(ecrit.find("suppression de a.zip : abandon après 3 essais (" +
                         std::make_error_code(std::errc::permission_denied).message() + ")"),
              std::string::npos)
        << ecrit;
}

TEST(Renommer, LaDestinationExistanteEstRemplacee)
{
    RepertoireTemporaire dossier;
    ecrire(dossier / "memo-ia-x", "neuf");
    ecrire(dossier / "moteur.zip", "ancien");
    EXPECT_EQ(zeltra::renommer(dossier / "memo-ia-x", dossier / "moteur.zip"), dossier / "moteur.zip");
    EXPECT_FALSE(fs::exists(dossier / "memo-ia-x"));
    EXPECT_EQ(lire_fichier(dossier / "moteur.zip"), "neuf");
}

TEST(Renommer, UneSourceAbsenteEchoueAussitotSansLigne)
{
    RepertoireTemporaire dossier;
    nouvelles_lignes();
    // Caught by hand, since EXPECT_THROW would check only the type, and the code and the path
    // matter here too.
    try {
        // With the default delay, a retry would wait seconds before failing.
        zeltra::renommer(dossier / "absent", dossier / "cible");
        FAIL() << "renommé";
    } catch (const fs::filesystem_error& erreur) {
        EXPECT_EQ(erreur.code(), std::errc::no_such_file_or_directory);
        EXPECT_EQ(erreur.path1(), dossier / "absent");
    }
    EXPECT_EQ(nouvelles_lignes(), "");
}

TEST(Renommer, UnRefusDeDroitEstReessayePuisLeveApresUneLigne)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root passe outre les droits du dossier";
    RepertoireTemporaire dossier;
    fs::create_directory(dossier / "verrou");
    ecrire(dossier / "verrou" / "memo-ia-y", "x");
    fs::permissions(dossier / "verrou", fs::perms::owner_read | fs::perms::owner_exec);
    nouvelles_lignes();
    // Unlike a deletion, a rename that gives up does both: it logs its line and throws.
    EXPECT_THROW(zeltra::renommer(dossier / "verrou" / "memo-ia-y", dossier / "verrou" / "b.tar.gz", 2, 0.01),
                 fs::filesystem_error);
    fs::permissions(dossier / "verrou", fs::perms::owner_all);
    const std::string ecrit = nouvelles_lignes();
    EXPECT_EQ(lignes(ecrit), 1) << ecrit;
    EXPECT_NE(ecrit.find("renommage de memo-ia-y : abandon après 2 essais"), std::string::npos) << ecrit;
}

} // namespace
