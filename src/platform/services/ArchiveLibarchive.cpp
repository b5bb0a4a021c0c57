#include "platform/services/ArchiveLibarchive.h"

#include "platform/archives/ArchiveInvalide.h"
#include "platform/services/CheminsLibarchive.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace zeltra
{
namespace
{

struct LibererLecture {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct LibererEcriture {
    void operator()(archive* a) const { archive_write_free(a); }
};
using Lecture = std::unique_ptr<archive, LibererLecture>;
using Ecriture = std::unique_ptr<archive, LibererEcriture>;

std::string erreur_de(archive* a)
{
    const char* texte = archive_error_string(a);
    return texte != nullptr ? texte : "erreur inconnue";
}

Lecture ouvrir(const std::filesystem::path& chemin, FormatArchive format)
{
    Lecture a(archive_read_new());
    if (!a)
        throw std::bad_alloc();
    if (format == FormatArchive::zip) {
        archive_read_support_format_zip(a.get());
    } else {
        archive_read_support_format_tar(a.get());
        archive_read_support_filter_gzip(a.get());
        archive_read_support_filter_bzip2(a.get());
        archive_read_support_filter_xz(a.get());
    }
    if (libarchive::ouvrir_fichier(a.get(), chemin, 1 << 16) != ARCHIVE_OK)
        throw ArchiveInvalide(erreur_de(a.get()));
    return a;
}

// The next entry, or null at the end.
archive_entry* suivante(archive* a)
{
    archive_entry* entree = nullptr;
    const int resultat = archive_read_next_header(a, &entree);
    if (resultat == ARCHIVE_EOF)
        return nullptr;
    // A warning is a name that did not convert to the locale's charset: the
    // bytes stored are still there.
    if (resultat < ARCHIVE_WARN)
        throw ArchiveInvalide(erreur_de(a));
    return entree;
}

std::string nom_de(archive_entry* entree)
{
    const char* nom = archive_entry_pathname(entree);
    if (nom == nullptr)
        nom = archive_entry_pathname_utf8(entree);
    if (nom == nullptr)
        throw ArchiveInvalide("nom d'entrée illisible");
    return nom;
}

EntreeArchive::Genre genre_de(archive_entry* entree)
{
    if (archive_entry_hardlink(entree) != nullptr)
        return EntreeArchive::Genre::lien;
    switch (archive_entry_filetype(entree)) {
    case AE_IFREG:
        return EntreeArchive::Genre::fichier;
    case AE_IFDIR:
        return EntreeArchive::Genre::dossier;
    case AE_IFLNK:
        return EntreeArchive::Genre::lien;
    default:
        return EntreeArchive::Genre::autre;
    }
}

// The disk refused: its errno when it has one (no space, no right), so the
// caller reads the system's own text.
[[noreturn]] void echec_ecriture(archive* disque)
{
    const int erreur = archive_errno(disque);
    if (erreur > 0)
        throw std::system_error(erreur, std::generic_category(), erreur_de(disque));
    throw ArchiveInvalide(erreur_de(disque));
}

// The components of a link's target, "\\" read as a separator as on
// Windows, without the empty and "." ones; nothing when the target is empty
// or absolute (a leading separator or a drive letter).
std::optional<std::vector<std::string_view>> parties_de_cible(std::string_view cible)
{
    const bool lecteur = cible.size() >= 2 && cible[1] == ':' && std::isalpha(static_cast<unsigned char>(cible[0]));
    if (cible.empty() || cible[0] == '/' || cible[0] == '\\' || lecteur)
        return std::nullopt;
    std::vector<std::string_view> parties;
    while (!cible.empty()) {
        const auto fin = cible.find_first_of("/\\");
        const std::string_view partie = cible.substr(0, fin);
        cible.remove_prefix(fin == std::string_view::npos ? cible.size() : fin + 1);
        if (!partie.empty() && partie != ".")
            parties.push_back(partie);
    }
    return parties;
}

// A symbolic link named `sur` (a safe name) pointing at `cible` stays
// inside: the target climbs no higher than the link's folder, and only at
// its start, where it climbs through real folders (nothing is written
// through a link, so the link's own folders are none). A ".." after a name
// could go back up through another link of the archive, which reading the
// names cannot see.
bool lien_symbolique_interne(const std::string& sur, std::string_view cible)
{
    const auto parties = parties_de_cible(cible);
    if (!parties)
        return false;
    const auto debut = std::find_if(parties->begin(), parties->end(), [](std::string_view p) { return p != ".."; });
    const auto montees = static_cast<std::size_t>(debut - parties->begin());
    const auto profondeur = static_cast<std::size_t>(std::count(sur.begin(), sur.end(), '/'));
    return montees <= profondeur && std::find(debut, parties->end(), "..") == parties->end();
}

// A hard link names another entry of the archive: relative, never climbing.
bool lien_dur_interne(std::string_view cible)
{
    const auto parties = parties_de_cible(cible);
    return parties && !parties->empty() && std::find(parties->begin(), parties->end(), "..") == parties->end();
}

// Whether an internal link may be made; a hard link is then pointed at its
// target's place below `dossier`.
bool lien_accepte(archive_entry* entree, const std::string& sur, const std::filesystem::path& dossier)
{
    if (sur.empty())
        return false;
    if (const char* cible = archive_entry_hardlink(entree)) {
        if (!lien_dur_interne(cible))
            return false;
        libarchive::donner_lien_dur(entree, dossier / nom_sur(cible));
        return true;
    }
    const char* cible = archive_entry_symlink(entree);
    return cible != nullptr && lien_symbolique_interne(sur, cible);
}

void copier_donnees(archive* a, archive* disque)
{
    for (;;) {
        const void* bloc = nullptr;
        std::size_t taille = 0;
        la_int64_t position = 0;
        const int resultat = archive_read_data_block(a, &bloc, &taille, &position);
        if (resultat == ARCHIVE_EOF)
            return;
        if (resultat < ARCHIVE_WARN)
            throw ArchiveInvalide(erreur_de(a));
        if (archive_write_data_block(disque, bloc, taille, position) < ARCHIVE_WARN)
            echec_ecriture(disque);
    }
}

} // namespace

std::vector<EntreeArchive> lister_libarchive(const std::filesystem::path& chemin, FormatArchive format)
{
    const Lecture a = ouvrir(chemin, format);
    std::vector<EntreeArchive> entrees;
    while (archive_entry* entree = suivante(a.get()))
        entrees.push_back({nom_de(entree), genre_de(entree)});
    return entrees;
}

void extraire_libarchive(const std::filesystem::path& chemin, FormatArchive format,
                         const std::filesystem::path& dossier, OptionsExtraction options)
{
    const Lecture a = ouvrir(chemin, format);
    const Ecriture disque(archive_write_disk_new());
    if (!disque)
        throw std::bad_alloc();
    // Names are made safe below; the flags still refuse to write through a
    // link already on disk. Without ARCHIVE_EXTRACT_OWNER and _PERM, stored
    // owners and set-user-ID bits are never applied and the umask is.
    archive_write_disk_set_options(disque.get(), ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT);
    std::filesystem::create_directories(dossier);
    while (archive_entry* entree = suivante(a.get())) {
        const std::string nom = nom_de(entree);
        const auto genre = genre_de(entree);
        const std::string sur = nom_sur(nom);
        if (genre == EntreeArchive::Genre::autre ||
            (genre == EntreeArchive::Genre::lien && !(options.liens_internes && lien_accepte(entree, sur, dossier))))
            throw ArchiveInvalide("entrée refusée (lien ou fichier spécial) : " + nom);
        if (sur.empty())
            continue;
        libarchive::donner_chemin(entree, dossier / sur);
        if (archive_write_header(disque.get(), entree) < ARCHIVE_WARN)
            echec_ecriture(disque.get());
        if (genre == EntreeArchive::Genre::fichier)
            copier_donnees(a.get(), disque.get());
        if (archive_write_finish_entry(disque.get()) < ARCHIVE_WARN)
            echec_ecriture(disque.get());
    }
    if (archive_write_close(disque.get()) != ARCHIVE_OK)
        echec_ecriture(disque.get());
}

} // namespace zeltra
