/*
 * Splits an RRULE text into key and value parts and joins them back, so one part can be added or
 * changed while the others keep their order.
 */
#include "core/recurrence/PartiesRegle.h"

#include <algorithm>

namespace zeltra
{

std::vector<PartieRegle> parties_regle(std::string_view texte)
{
    std::vector<PartieRegle> parties;
    std::size_t debut = 0;
    // `<=` and not `<`: an empty text, or a ";" at the end, gives one last empty part.
    while (debut <= texte.size()) {
        const auto fin = std::min(texte.find(';', debut), texte.size());
        const auto partie = texte.substr(debut, fin - debut);
        const auto egal = partie.find('=');
        if (egal == std::string_view::npos)
            parties.push_back({{}, std::string{partie}});
        else
            parties.push_back({std::string{partie.substr(0, egal)}, std::string{partie.substr(egal + 1)}});
        debut = fin + 1;
    }
    return parties;
}

std::string assembler_regle(const std::vector<PartieRegle>& parties)
{
    std::string texte;
    for (const auto& [cle, valeur] : parties)
        texte += (texte.empty() ? "" : ";") + cle + '=' + valeur;
    return texte;
}

} // namespace zeltra
