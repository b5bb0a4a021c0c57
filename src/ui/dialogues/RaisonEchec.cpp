#include "ui/dialogues/RaisonEchec.h"

#include "ai/locale/EchecIALocale.h"
#include "i18n/Traduction.h"
#include "platform/http/EchecHttp.h"

namespace zeltra
{

std::string raison_echec(const std::exception& echec)
{
    if (const auto* ia_locale = dynamic_cast<const EchecIALocale*>(&echec))
        return t(ia_locale->message());
    const auto* http = dynamic_cast<const EchecHttp*>(&echec);
    if (http == nullptr)
        return echec.what();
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
    if (http->raison().empty())
        return genre;
    const std::string detail = http->detail() ? t(*http->detail()) : http->raison();
    return t("http.detail", {{"echec", genre}, {"detail", detail}});
}

} // namespace zeltra
