// The shipped alert sound: what the file is, and where the program finds it.
#include "platform/son/CheminSonAlerte.h"
#include "support/Enfant.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using zeltra::test::Enfant;
using zeltra::test::RepertoireTemporaire;

std::uint32_t mot(const std::string& octets, std::size_t position, std::size_t taille)
{
    std::uint32_t valeur = 0;
    for (std::size_t i = 0; i < taille; ++i)
        valeur |= static_cast<std::uint32_t>(static_cast<unsigned char>(octets.at(position + i))) << (8 * i);
    return valeur;
}

TEST(SonLivre, UnWavCourtEnPcm16BitsMono)
{
    const std::string octets = zeltra::test::lire_fichier(ZM_SON_LIVRE);
    // Well under 200 KB, and sox's plain layout: RIFF, then "fmt " and "data".
    ASSERT_GT(octets.size(), 44u);
    EXPECT_LT(octets.size(), 200'000u);
    ASSERT_EQ(octets.substr(0, 4), "RIFF");
    ASSERT_EQ(octets.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(mot(octets, 20, 2), 1u) << "PCM";
    EXPECT_EQ(mot(octets, 22, 2), 1u) << "mono";
    const std::uint32_t frequence = mot(octets, 24, 4);
    EXPECT_TRUE(frequence == 22050 || frequence == 44100) << frequence;
    EXPECT_EQ(mot(octets, 34, 2), 16u) << "bits per sample";
    const std::size_t data = 20 + mot(octets, 16, 4);
    ASSERT_EQ(octets.substr(data, 4), "data");
    const double secondes = mot(octets, data + 4, 4) / 2.0 / frequence;
    EXPECT_GE(secondes, 1.0);
    EXPECT_LE(secondes, 2.0);
}

TEST(SonLivre, TrouveDansLesSourcesDepuisLeBuild)
{
    const auto chemin = zeltra::chemin_son_alerte();
    ASSERT_TRUE(chemin);
    EXPECT_EQ(*chemin, fs::path(ZM_SON_LIVRE).lexically_normal());
}

// Where a copy of the probe placed at `programme` finds the shipped sound.
std::string trouve_par(const fs::path& programme)
{
    fs::create_directories(programme.parent_path());
    fs::copy_file(ZM_SONDE_SON, programme, fs::copy_options::overwrite_existing);
    Enfant sonde({programme.string(), "chemin"});
    const std::string ligne = sonde.ligne();
    sonde.attendre();
    return ligne;
}

void poser_son(const fs::path& dossier)
{
    fs::create_directories(dossier);
    std::ofstream(dossier / "zeltra-memo-alerte.wav") << "RIFF";
}

TEST(SonLivre, TrouveDepuisLeProgrammeInstalleUnPaquetOuLesSources)
{
    RepertoireTemporaire racine;
    const fs::path programme = racine / ZM_INSTALL_BINDIR / "zeltra-memo";
    // Nothing beside the program: the source tree's sound.
    EXPECT_EQ(trouve_par(programme), fs::path(ZM_SON_LIVRE).lexically_normal().string());

    // A bundle: share/sounds beside the program.
    poser_son(programme.parent_path() / "share" / "sounds");
    EXPECT_EQ(trouve_par(programme), (programme.parent_path() / "share/sounds/zeltra-memo-alerte.wav").string());

    // An installation wins over both.
    const fs::path installe = racine / ZM_INSTALL_DATADIR / "zeltra-memo" / "sounds";
    poser_son(installe);
    EXPECT_EQ(trouve_par(programme), (installe / "zeltra-memo-alerte.wav").string());
}

} // namespace
