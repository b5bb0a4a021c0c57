/*
 * Locates shipped files by building an ordered list of candidate folders, those relative to the
 * executable first, and returning the first hit.
 */
#include "platform/Programme.h"

#include "log/SystemeJournal.h"

#include <system_error>
#include <vector>

namespace zeltra
{

std::optional<std::filesystem::path> dossier_programme()
{
    // The log already tells the executable's path on every system.
    if (const auto programme = systeme_journal::programme())
        return programme->parent_path();
    return std::nullopt;
}

std::optional<std::filesystem::path> fichier_livre(const std::filesystem::path& nom,
                                                   const std::filesystem::path& depuis_programme,
                                                   const std::filesystem::path& a_cote,
                                                   const std::filesystem::path& source)
{
    std::vector<std::filesystem::path> dossiers;
    // With the executable's path unknown, `source` is the only folder tried.
    if (const auto programme = dossier_programme()) {
        dossiers.push_back(*programme / depuis_programme);
        dossiers.push_back(*programme / a_cote);
    }
    dossiers.push_back(source);
    for (const auto& dossier : dossiers) {
        const auto chemin = dossier / nom;
        std::error_code erreur;
        // The error_code overload keeps a missing or unreadable folder from throwing, so the
        // search moves on; a directory of that name is passed over too. From /opt/z/bin,
        // "../share" and "a.txt" give /opt/z/bin/../share/a.txt, returned as /opt/z/share/a.txt.
        if (std::filesystem::is_regular_file(chemin, erreur))
            return chemin.lexically_normal();
    }
    return std::nullopt;
}

} // namespace zeltra
