/*
 * Hands wide path strings to libarchive's _w functions, which read UTF-16, so names outside the
 * ANSI code page survive.
 */
#include "platform/services/CheminsLibarchive.h"

namespace zeltra::libarchive
{

int ouvrir_fichier(archive* a, const std::filesystem::path& chemin, std::size_t bloc)
{
    return archive_read_open_filename_w(a, chemin.c_str(), bloc);
}

void donner_chemin(archive_entry* entree, const std::filesystem::path& chemin)
{
    // The entry keeps its own copy, so the path may be temporary.
    archive_entry_copy_pathname_w(entree, chemin.c_str());
}

void donner_lien_dur(archive_entry* entree, const std::filesystem::path& cible)
{
    archive_entry_copy_hardlink_w(entree, cible.c_str());
}

} // namespace zeltra::libarchive
