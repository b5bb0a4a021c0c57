/*
 * Carries JSON over whatever transport the caller passes in and sorts the failures. Both verbs
 * build a request, run it and hand the answer to one reader, which checks the encoding before it
 * parses. They part on failure: the GET returns a refused status as data, so that a connection
 * test can word it, while the POST folds the failures caught here into one exception type.
 */
#include "ai/EchangeJson.h"

#include "ai/IAInjoignable.h"
#include "ai/ReponseIllisible.h"
#include "core/texte/TexteUtf8.h"
#include "platform/http/EchecHttp.h"

#include <algorithm>
#include <cctype>

namespace zeltra
{

namespace
{

bool meme_nom(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

nlohmann::ordered_json lire_json(const std::string& corps)
{
    // Checked before parsing, so that bad bytes and bad JSON stay two distinct failures: post_json
    // reports them as "utf-8" and "json".
    if (!utf8::est_valide(corps))
        throw ReponseIllisible();
    return nlohmann::ordered_json::parse(corps.empty() ? std::string{"{}"} : corps);
}

} // namespace

std::string serialiser(const nlohmann::ordered_json& corps)
{
    // The default error handler would throw on invalid UTF-8; this one substitutes it. The -1
    // keeps the output on one line.
    return corps.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::pair<long, nlohmann::ordered_json> get_json(const std::string& url, const Entetes& entetes,
                                                 std::chrono::duration<double> delai, const Transport& transport)
{
    const RequeteHttp requete{url, "GET", entetes, {}};
    std::string corps;
    try {
        corps = transport(requete, delai);
    } catch (const EchecHttp& e) {
        if (e.genre() != EchecHttp::Genre::statut)
            throw;
        return {e.statut(), nlohmann::ordered_json::object()};
    }
    return {200, lire_json(corps)};
}

nlohmann::ordered_json post_json(const std::string& url, const Entetes& entetes, const nlohmann::ordered_json& corps,
                                 std::chrono::duration<double> delai, const Transport& transport)
{
    RequeteHttp requete{url, "POST", {{"Content-Type", "application/json"}}, serialiser(corps)};
    for (const auto& [nom, valeur] : entetes) {
        // Names compare without regard to case: a caller's "content-type" overwrites the default
        // in place instead of being sent beside it.
        const auto meme = std::find_if(requete.entetes.begin(), requete.entetes.end(),
                                       [&nom](const auto& e) { return meme_nom(e.first, nom); });
        if (meme != requete.entetes.end())
            meme->second = valeur;
        else
            requete.entetes.emplace_back(nom, valeur);
    }
    try {
        return lire_json(transport(requete, delai));
    } catch (const EchecHttp& e) {
        throw IAInjoignable(e.nom_du_genre(), url, e.raison(), e.genre() == EchecHttp::Genre::statut ? e.statut() : 0);
    } catch (const ReponseIllisible&) {
        throw IAInjoignable("utf-8", url);
    } catch (const nlohmann::ordered_json::exception&) {
        throw IAInjoignable("json", url);
    }
}

} // namespace zeltra
