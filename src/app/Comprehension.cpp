#include "app/Comprehension.h"

#include "ai/FournisseurIA.h"
#include "ai/IAInjoignable.h"
#include "ai/RefusHttp.h"
#include "core/parser/Analyseur.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"

#include <algorithm>

namespace zeltra
{
namespace
{

// The server's host and port: the rest of the address is the program's,
// and would only crowd the note's two lines.
std::string serveur(const std::string& url)
{
    const auto schema = url.find("://");
    const auto debut = schema == std::string::npos ? 0 : schema + 3;
    return url.substr(debut, url.find('/', debut) - debut);
}

// The HTTP client's reason without the parts that name the server again
// ("Failed to connect to 127.0.0.1 port 80 after 0 ms: Couldn't connect to
// server" keeps its last part), or whole when nothing else is left.
std::string raison_courte(const std::string& raison, const std::string& hote)
{
    std::string gardee;
    std::size_t debut = 0;
    while (debut <= raison.size()) {
        const auto fin = std::min(raison.find(": ", debut), raison.size());
        const auto partie = raison.substr(debut, fin - debut);
        if (!partie.empty() && partie.find(hote) == std::string::npos)
            gardee += (gardee.empty() ? "" : ": ") + partie;
        debut = fin + 2;
    }
    return gardee.empty() ? raison : gardee;
}

// In the words of the settings' connection test, which the user may run next.
std::string panne(const IAInjoignable& e)
{
    if (e.statut() != 0)
        return texte_refus_http(e.statut());
    if (e.genre() == "json" || e.genre() == "utf-8")
        return t("ia.test.pas_api");
    const std::string adresse = serveur(e.url());
    const std::string hote = adresse.substr(0, adresse.rfind(':'));
    const std::string raison =
        e.raison().empty() ? e.genre() : raison_courte(e.raison(), hote.empty() ? adresse : hote);
    return t("ia.test.inaccessible", {{"url", adresse}, {"raison", raison}});
}

} // namespace

Comprehension comprendre(std::string_view texte, const FournisseurIA& ia, Instant maintenant)
{
    const auto locale = analyser(texte, maintenant);
    // A repetition is read whole or not at all: read, it is complete.
    if (locale.recurrence && locale.due_at)
        return {locale.body, locale.due_at, "normal", false, {}, locale.recurrence};
    if (!contient_indice_temporel(texte))
        return {locale.body, std::nullopt, "normal", false, {}, {}};
    if (locale.due_at && !contient_indice_temporel(locale.body))
        return {locale.body, locale.due_at, "normal", false, {}, {}};

    const Comprehension repli{locale.body, rattraper_le_passe(locale.due_at, texte, maintenant), "normal", false, {},
                              {}};
    if (!ia.disponible())
        return repli;
    std::optional<PropositionRappel> proposition;
    try {
        proposition = ia.analyser_rappel(texte, maintenant);
    } catch (const IAInjoignable& e) {
        journal().warn("IA : {}", e.what());
        auto dite = repli;
        dite.panne_ia = panne(e);
        return dite;
    } catch (const std::exception& e) {
        // Any other failure of a provider must not lose the typed sentence:
        // the parser's reading stands, as when the AI is unreachable.
        journal().warn("IA : échec inattendu : {}", e.what());
        return repli;
    }
    if (!proposition)
        return repli;
    const auto due = rattraper_le_passe(depuis_iso(proposition->due_at), texte, maintenant);
    if (!due)
        return repli;
    journal().info("échéance comprise par {} : {}", ia.dernier_utilise().value_or(ia.nom()), iso(*due));
    return {proposition->body.empty() ? locale.body : proposition->body, due, proposition->severity, true, {}, {}};
}

} // namespace zeltra
