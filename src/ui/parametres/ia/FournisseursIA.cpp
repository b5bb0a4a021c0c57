/*
 * Answers questions about a provider kind from the two tables in the header, without state and
 * without failing on a kind it does not know: the tests say false, the label falls back to the
 * kind's own text and the default address is empty.
 */
#include "ui/parametres/ia/FournisseursIA.h"

#include "i18n/Traduction.h"

#include <algorithm>

namespace zeltra
{

bool genre_connu(std::string_view genre)
{
    return std::ranges::any_of(FOURNISSEURS, [genre](const auto& f) { return f.genre == genre; });
}

bool genre_reel(std::string_view genre)
{
    return std::ranges::find(GENRES_REELS, genre) != GENRES_REELS.end();
}

bool avec_url(std::string_view genre)
{
    return genre == "local" || genre == "custom";
}

std::string libelle_genre(std::string_view genre)
{
    // The table holds message keys, so t() has to run at each call for the label to follow the
    // language.
    for (const auto& f : FOURNISSEURS)
        if (f.genre == genre)
            return t(f.libelle);
    return std::string{genre};
}

std::string url_defaut(std::string_view genre)
{
    if (genre == "local")
        return "http://127.0.0.1:11434/v1";
    // A visible placeholder: the user replaces the ellipsis with the host.
    if (genre == "custom")
        return "https://…/v1";
    return {};
}

} // namespace zeltra
