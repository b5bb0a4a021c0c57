#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace zeltra::test
{

// One entry of an archive a test builds: names and kinds are written as
// given, hostile ones included.
struct EntreeDeTest {
    enum class Genre { fichier, dossier, lien, lien_dur, fifo };
    std::string nom;
    std::string contenu{}; // a file's bytes
    Genre genre = Genre::fichier;
    std::string cible{}; // what a link points to
};

inline EntreeDeTest fichier(std::string nom, std::string contenu)
{
    return {std::move(nom), std::move(contenu), EntreeDeTest::Genre::fichier, {}};
}
inline EntreeDeTest dossier(std::string nom)
{
    return {std::move(nom), {}, EntreeDeTest::Genre::dossier, {}};
}
inline EntreeDeTest lien(std::string nom, std::string cible)
{
    return {std::move(nom), {}, EntreeDeTest::Genre::lien, std::move(cible)};
}
inline EntreeDeTest lien_dur(std::string nom, std::string cible)
{
    return {std::move(nom), {}, EntreeDeTest::Genre::lien_dur, std::move(cible)};
}
inline EntreeDeTest fifo(std::string nom)
{
    return {std::move(nom), {}, EntreeDeTest::Genre::fifo, {}};
}

enum class FormatDeTest { zip, zip_stocke, tar_gz };

// Writes the archive with libarchive. `zip_stocke` stores without
// compressing (for large archives of random bytes).
void ecrire_archive(const std::filesystem::path& chemin, FormatDeTest format, const std::vector<EntreeDeTest>& entrees);

// `taille` bytes that do not compress, the same for a given `graine`.
std::string octets_aleatoires(std::size_t taille, unsigned graine = 1);

} // namespace zeltra::test
