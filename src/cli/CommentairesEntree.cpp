/*
 * Collects the slogan from the en, fr and es message tables and hands the list to the
 * start-at-login entry in one call. A language whose slogan is missing or empty is left out.
 */
#include "cli/CommentairesEntree.h"

#include "i18n/Traduction.h"
#include "platform/CommentairesDemarrage.h"

#include <array>

namespace zeltra
{

void decrire_entree_demarrage()
{
    std::vector<CommentaireDemarrage> commentaires;
    constexpr std::array<const char*, 3> LANGUES{"en", "fr", "es"};
    for (const char* code : LANGUES) {
        const auto table = charger(code);
        const auto slogan = table->find("app.slogan");
        if (slogan == table->end() || slogan->second.empty())
            continue;
        std::string texte = slogan->second;
        if (texte.ends_with('.'))
            texte.pop_back();
        // English comes first, with an empty langue: had it been skipped, the front would be "fr"
        // and the check below would stop.
        commentaires.push_back({code == LANGUES.front() ? std::string{} : std::string{code}, std::move(texte)});
    }
    // Without the default one a desktop in another language would show none.
    if (commentaires.empty() || !commentaires.front().langue.empty())
        return;
    definir_commentaires_demarrage(std::move(commentaires));
}

} // namespace zeltra
