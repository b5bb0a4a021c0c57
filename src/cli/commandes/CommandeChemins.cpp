/*
 * Prints the three file paths built from the platform's directories, without opening or checking
 * the files.
 */
#include "cli/commandes/CommandeChemins.h"

#include "cli/TexteConsole.h"
#include "core/texte/TexteUtf8.h"
#include "platform/Plateforme.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zeltra
{

int CommandeChemins::executer(Contexte& c) const
{
    const auto& p = c.plateforme;
    // The file names repeat those used where the configuration is loaded and the store is opened;
    // a change there must be made here too.
    const std::array<std::pair<std::string, std::filesystem::path>, 3> lignes{{
        {t("cli.chemin.config"), p.config_dir() / "config.json"},
        {t("cli.chemin.donnees"), p.data_dir() / "pinola.sqlite3"},
        {t("cli.chemin.journal"), p.log_dir() / "zeltra-memo.log"},
    }};
    // The paths start in one column whatever the labels' lengths in the language in force.
    std::size_t largeur = 0;
    // Counted in characters, as aligne_a_gauche does, so an accented label does not shift its
    // path.
    for (const auto& [libelle, chemin] : lignes)
        largeur = std::max(largeur, utf8::nombre_caracteres(libelle));
    for (const auto& [libelle, chemin] : lignes)
        c.sortie << aligne_a_gauche(libelle, largeur) << ' ' << chemin.string() << '\n';
    return 0;
}

} // namespace zeltra
