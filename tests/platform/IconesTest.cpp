/*
 * Checks where the program looks for its icon files. The search depends on where the executable
 * lies, so the first test copies a small probe program to a made-up install location, runs it as a
 * child and reads the path it prints, adding icon folders one at a time to show which wins. The
 * second test asks the library directly for each size in TAILLES_ICONE.
 */
#include "platform/Icones.h"
#include "support/Enfant.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using zeltra::test::Enfant;
using zeltra::test::RepertoireTemporaire;

// Where a copy of the probe placed at `programme` finds the tray icon.
std::string trouvee_par(const fs::path& programme)
{
    fs::create_directories(programme.parent_path());
    fs::copy_file(ZM_SONDE_ICONES, programme, fs::copy_options::overwrite_existing);
    Enfant sonde({programme.string()});
    const std::string ligne = sonde.ligne();
    sonde.attendre();
    return ligne;
}

void poser_icone(const fs::path& dossier)
{
    fs::create_directories(dossier);
    // The content is not an image; the tests compare paths only.
    std::ofstream(dossier / "zeltra-memo-64.png") << "png";
}

TEST(Icones, TrouveesDepuisLeProgrammeInstalleUnPaquetOuLesSources)
{
    RepertoireTemporaire racine;
    // The temporary root stands for an install prefix, so the data folder has to be found relative
    // to the program.
    const fs::path programme = racine / ZM_INSTALL_BINDIR / "zeltra-memo";
    // Nothing beside the program: the source tree's icons.
    EXPECT_EQ(trouvee_par(programme), (fs::path(ZM_DOSSIER_ICONES) / "zeltra-memo-64.png").string());

    // A bundle: share/icons beside the program.
    poser_icone(programme.parent_path() / "share" / "icons");
    EXPECT_EQ(trouvee_par(programme), (programme.parent_path() / "share/icons/zeltra-memo-64.png").string());

    // An installation wins over both.
    const fs::path installees = racine / ZM_INSTALL_DATADIR / "zeltra-memo" / "icons";
    poser_icone(installees);
    EXPECT_EQ(trouvee_par(programme), (installees / "zeltra-memo-64.png").string());
}

TEST(Icones, ToutesLesTaillesSontDansLesSources)
{
    for (const int taille : zeltra::TAILLES_ICONE) {
        const auto chemin = zeltra::chemin_icone(zeltra::nom_icone(taille));
        ASSERT_TRUE(chemin) << taille;
        EXPECT_EQ(chemin->filename(), "zeltra-memo-" + std::to_string(taille) + ".png");
    }
    EXPECT_TRUE(zeltra::chemin_icone("zeltra-memo.ico"));
    EXPECT_EQ(zeltra::chemin_icone("absente.png"), std::nullopt);
}

} // namespace
