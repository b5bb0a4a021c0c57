/*
 * Builds real archives for the tests with libarchive and makes reproducible filler bytes for them.
 * The order matters: format and filter are chosen first, the archive is opened on a file stream,
 * entries are written as header then data, and the archive is closed before the stream.
 * Libarchive's output reaches the disk through a callback, so both libarchive's results and the
 * stream's state are checked, and failures are thrown as runtime_error.
 */
#include "support/ArchiveDeTest.h"

#include <archive.h>
#include <archive_entry.h>

#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

namespace zeltra::test
{
namespace
{

struct LibererEcriture {
    void operator()(archive* a) const { archive_write_free(a); }
};
struct LibererEntree {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// Libarchive's codes go down with severity: ARCHIVE_OK is 0, ARCHIVE_WARN is negative, and FAILED
// and FATAL lie below it. A warning therefore passes and the last two throw.
void verifier(archive* a, int resultat)
{
    if (resultat < ARCHIVE_WARN)
        throw std::runtime_error(std::string("archive de test : ") + archive_error_string(a));
}

// Written through a stream rather than archive_write_open_filename, whose
// narrow name Windows would read in its ANSI code page.
la_ssize_t ecrire_dans(archive*, void* flux, const void* octets, std::size_t taille)
{
    auto& sortie = *static_cast<std::ofstream*>(flux);
    sortie.write(static_cast<const char*>(octets), static_cast<std::streamsize>(taille));
    // The callback reports the whole block as written or -1, which makes the libarchive call in
    // progress fail.
    return sortie ? static_cast<la_ssize_t>(taille) : -1;
}

} // namespace

void ecrire_archive(const std::filesystem::path& chemin, FormatDeTest format, const std::vector<EntreeDeTest>& entrees)
{
    const std::unique_ptr<archive, LibererEcriture> a(archive_write_new());
    if (format == FormatDeTest::tar_gz) {
        verifier(a.get(), archive_write_set_format_pax_restricted(a.get()));
        verifier(a.get(), archive_write_add_filter_gzip(a.get()));
    } else {
        verifier(a.get(), archive_write_set_format_zip(a.get()));
        if (format == FormatDeTest::zip_stocke)
            verifier(a.get(), archive_write_set_options(a.get(), "zip:compression=store"));
    }
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    if (!sortie)
        throw std::runtime_error("archive de test : " + chemin.string() + " ne s'ouvre pas");
    // As for a file opened by name: the last block is not padded.
    verifier(a.get(), archive_write_set_bytes_in_last_block(a.get(), 1));
    // The stream's address comes back to ecrire_dans as `flux`. The null callbacks are for
    // opening, closing and freeing, which this function handles itself.
    verifier(a.get(), archive_write_open2(a.get(), &sortie, nullptr, &ecrire_dans, nullptr, nullptr));
    for (const auto& e : entrees) {
        const std::unique_ptr<archive_entry, LibererEntree> entree(archive_entry_new());
        archive_entry_set_pathname(entree.get(), e.nom.c_str());
        // A fixed date, so that the entries' times do not depend on when the test runs.
        archive_entry_set_mtime(entree.get(), 1'700'000'000, 0);
        // Stays 0 except for regular files, so `contenu` is ignored for the other kinds.
        std::size_t taille = 0;
        switch (e.genre) {
        case EntreeDeTest::Genre::fichier:
            archive_entry_set_filetype(entree.get(), AE_IFREG);
            archive_entry_set_perm(entree.get(), 0644);
            taille = e.contenu.size();
            break;
        case EntreeDeTest::Genre::dossier:
            archive_entry_set_filetype(entree.get(), AE_IFDIR);
            archive_entry_set_perm(entree.get(), 0755);
            break;
        case EntreeDeTest::Genre::lien:
            archive_entry_set_filetype(entree.get(), AE_IFLNK);
            archive_entry_set_perm(entree.get(), 0777);
            archive_entry_set_symlink(entree.get(), e.cible.c_str());
            break;
        case EntreeDeTest::Genre::lien_dur:
            // A hard link has no file type of its own: it is a regular entry with a link target
            // and no data.
            archive_entry_set_filetype(entree.get(), AE_IFREG);
            archive_entry_set_perm(entree.get(), 0644);
            archive_entry_set_hardlink(entree.get(), e.cible.c_str());
            break;
        case EntreeDeTest::Genre::fifo:
            archive_entry_set_filetype(entree.get(), AE_IFIFO);
            archive_entry_set_perm(entree.get(), 0644);
            break;
        }
        // Must precede the header, which records the size.
        archive_entry_set_size(entree.get(), static_cast<la_int64_t>(taille));
        verifier(a.get(), archive_write_header(a.get(), entree.get()));
        // A short write counts as a failure too, since the header has already announced `taille`
        // bytes.
        if (taille > 0 && archive_write_data(a.get(), e.contenu.data(), taille) != static_cast<la_ssize_t>(taille))
            throw std::runtime_error(std::string("archive de test : ") + archive_error_string(a.get()));
    }
    // Closing still writes through the callback, for instance a zip's central directory, so it is
    // checked here while the stream is open.
    verifier(a.get(), archive_write_close(a.get()));
    // Closing flushes the stream's buffer; a full disk may show up no earlier, hence the test
    // after it.
    sortie.close();
    if (!sortie)
        throw std::runtime_error("archive de test : " + chemin.string() + " mal écrite");
}

std::string octets_aleatoires(std::size_t taille, unsigned graine)
{
    std::mt19937_64 generateur(graine);
    std::string octets(taille, '\0');
    // Each draw gives 8 bytes, lowest first, by shifts that do not depend on the machine's byte
    // order. For 10 bytes, the first draw fills 0 to 7 and the second gives 8 and 9, its other six
    // being dropped.
    for (std::size_t i = 0; i < taille; i += 8) {
        const auto valeur = generateur();
        for (std::size_t j = 0; j < 8 && i + j < taille; ++j)
            octets[i + j] = static_cast<char>(valeur >> (8 * j));
    }
    return octets;
}

} // namespace zeltra::test
