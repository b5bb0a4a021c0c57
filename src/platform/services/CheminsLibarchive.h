#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <cstddef>
#include <filesystem>

// Paths handed to libarchive in the system's own form: bytes on POSIX,
// UTF-16 on Windows, where its narrow calls would read them in the ANSI code
// page.
namespace zeltra::libarchive
{

// archive_read_open_filename's result.
int ouvrir_fichier(archive* a, const std::filesystem::path& chemin, std::size_t bloc);
void donner_chemin(archive_entry* entree, const std::filesystem::path& chemin);
void donner_lien_dur(archive_entry* entree, const std::filesystem::path& cible);

} // namespace zeltra::libarchive
