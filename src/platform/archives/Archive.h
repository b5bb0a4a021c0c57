#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zeltra
{

// ZIP, or tar plain or compressed (gzip, bzip2, xz: found from the content).
enum class FormatArchive { zip, tar };

struct EntreeArchive {
    enum class Genre { fichier, dossier, lien, autre };
    std::string nom; // as stored
    Genre genre = Genre::fichier;
};

// Every entry of the archive, in order. Throws ArchiveInvalide.
std::vector<EntreeArchive> lister_archive(const std::filesystem::path& archive, FormatArchive format);

struct OptionsExtraction {
    // Symbolic links whose target, read from the link's folder, stays inside
    // `dossier`, and hard links to an entry inside it, are made; every other
    // link is still refused. A symbolic link's target may climb ("../lib/x")
    // only at its start: a ".." after a name could climb back out through
    // another link of the archive ("autre/../../x" with autre -> ".").
    bool liens_internes = false;
};

// Writes every entry below `dossier` under its safe name (see nom_sur),
// overwriting files that exist and leaving the others alone. Links (symbolic
// or hard, unless `options` lets internal ones in), devices, fifos and
// sockets are refused before anything of them is written, and nothing is
// written through a link already on disk. Stored owners are never applied,
// nor set-user-ID bits. Throws ArchiveInvalide naming the refused entry, or
// std::system_error when the disk refuses a write; what came before the
// failure stays written.
void extraire_archive(const std::filesystem::path& archive, FormatArchive format, const std::filesystem::path& dossier,
                      OptionsExtraction options = {});

// An entry name made relative and unable to climb: leading slashes, a drive
// letter, and every empty, "." and ".." component dropped, "\" read as a
// separator. Empty when nothing is left.
std::string nom_sur(std::string_view nom);

} // namespace zeltra
