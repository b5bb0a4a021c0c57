/*
 * Turns an exception into one sentence for the user: anything but an EchecHttp goes to
 * texte_pour_utilisateur, while an EchecHttp gives its translated kind, completed by a detail when
 * it carries a reason.
 */
#include "ui/dialogues/RaisonEchec.h"

#include "i18n/TexteEchec.h"
#include "i18n/Traduction.h"
#include "platform/http/EchecHttp.h"

namespace zeltra
{

std::string raison_echec(const std::exception& echec)
{
    const auto* http = dynamic_cast<const EchecHttp*>(&echec);
    if (http == nullptr)
        return texte_pour_utilisateur(echec);
    std::string genre;
    switch (http->genre()) {
    case EchecHttp::Genre::statut:
        genre = t("http.statut", {{"code", http->statut()}});
        break;
    case EchecHttp::Genre::injoignable:
        genre = t("http.injoignable");
        break;
    case EchecHttp::Genre::delai:
        genre = t("http.delai");
        break;
    case EchecHttp::Genre::entree_sortie:
        genre = t("http.entree_sortie");
        break;
    }
    // An empty raison() ends here even when detail() is set: a timeout then reads as http.delai
    // alone.
    if (http->raison().empty())
        return genre;
    // detail() holds a message key, translated now; without one, raison() appears untranslated.
    const std::string detail = http->detail() ? t(*http->detail()) : http->raison();
    return t("http.detail", {{"echec", genre}, {"detail", detail}});
}

} // namespace zeltra
