/*
 * Asks a chat-completions server to read a reminder, and checks that such a server is usable. A
 * question goes out as a system message holding the instructions and a user message holding the
 * sentence; the answer is unwrapped step by step, and a missing level gives no proposal rather
 * than an error. The connection test lists the server's models instead and turns what it finds
 * into a translated message. Both build on the same base address, bearer header and transport, all
 * fixed at construction.
 */
#include "ai/IACompatibleOpenAI.h"

#include "ai/Consigne.h"
#include "ai/EchangeJson.h"
#include "ai/ExtractionProposition.h"
#include "ai/RefusHttp.h"
#include "i18n/Traduction.h"
#include "platform/http/EchecHttp.h"
#include "platform/http/Url.h"

#include <set>

namespace zeltra
{

namespace
{

constexpr std::chrono::duration<double> DELAI_TEST{12.0};
constexpr std::size_t MODELES_CITES = 6;

// Identifiers in the order listed; "data" of an object, or the list itself.
std::vector<std::string> identifiants(const nlohmann::ordered_json& reponse)
{
    // Both branches produce a temporary, a copy of the list, and the reference keeps it alive
    // until the function returns. An object without "data" gives null, which the array test below
    // turns into an empty list.
    const auto& liste = reponse.is_object() ? reponse.value("data", nlohmann::ordered_json()) : reponse;
    std::vector<std::string> ids;
    if (!liste.is_array())
        return ids;
    for (const auto& element : liste) {
        if (!element.is_object())
            continue;
        const auto id = element.find("id");
        if (id == element.end())
            continue;
        // An identifier that is not a string is kept as its JSON text: 7 becomes "7".
        ids.push_back(id->is_string() ? id->get<std::string>() : id->dump());
    }
    return ids;
}

// A configured model matches an identifier, its file name, or the
// beginning of either ("llama3" for llama3:latest).
bool modele_present(const std::string& modele, const std::vector<std::string>& ids)
{
    std::set<std::string> noms;
    for (const auto& id : ids) {
        noms.insert(id);
        // Without a separator, npos + 1 wraps to 0 and the whole identifier is inserted again,
        // which the set absorbs. "models/llama3.gguf" adds "llama3.gguf".
        noms.insert(id.substr(id.find_last_of("/\\") + 1));
    }
    for (const auto& nom : noms)
        if (nom.starts_with(modele))
            return true;
    return false;
}

} // namespace

IACompatibleOpenAI::IACompatibleOpenAI(Reglages reglages, Transport transport)
    : reglages_(std::move(reglages)), transport_(transport ? std::move(transport) : transport_par_defaut())
{
    // The paths appended later begin with a slash, so the base must not end with one.
    reglages_.base_url = sans_barres_finales(std::move(reglages_.base_url));
}

bool IACompatibleOpenAI::disponible() const
{
    if (reglages_.cle_requise && autorisation().empty())
        return false;
    return !reglages_.base_url.empty() && !reglages_.model.empty();
}

Entetes IACompatibleOpenAI::autorisation() const
{
    if (reglages_.api_key && !reglages_.api_key->empty())
        return {{"Authorization", "Bearer " + *reglages_.api_key}};
    return {};
}

ResultatTest IACompatibleOpenAI::tester_connexion() const
{
    std::pair<long, nlohmann::ordered_json> reponse;
    try {
        // Uses its own shorter delay, not the configured timeout, which applies to real questions.
        reponse = get_json(reglages_.base_url + "/models", autorisation(), DELAI_TEST, transport_);
    } catch (const EchecHttp& e) {
        const std::string raison = e.raison().empty() ? e.what() : e.raison();
        return {false, t("ia.test.inaccessible", {{"url", reglages_.base_url}, {"raison", raison}})};
    } catch (const nlohmann::ordered_json::parse_error&) {
        return {false, t("ia.test.pas_api")};
    }
    const auto& [statut, corps] = reponse;
    // get_json gives 200 for a success whatever its exact 2xx code, so only refusals take this
    // exit.
    if (statut != 200)
        return {false, texte_refus_http(statut)};
    const auto ids = identifiants(corps);
    // An empty list proves nothing about the model, so the test still succeeds, with 0 as its
    // count. The configured name is only looked for when the server listed something.
    if (!ids.empty() && !modele_present(reglages_.model, ids)) {
        std::string liste;
        for (std::size_t i = 0; i < ids.size() && i < MODELES_CITES; ++i)
            liste += (i == 0 ? "" : ", ") + ids[i];
        return {false, t("ia.test.modele_absent", {{"modele", reglages_.model}, {"liste", liste}})};
    }
    return {true, t("ia.test.ok", {{"n", std::to_string(ids.size())}, {"modele", reglages_.model}})};
}

std::optional<PropositionRappel> IACompatibleOpenAI::analyser_rappel(std::string_view texte,
                                                                     std::optional<Instant> maintenant) const
{
    nlohmann::ordered_json corps;
    corps["model"] = reglages_.model;
    // Zero asks for the most likely wording, so the same sentence tends to get the same reading.
    corps["temperature"] = 0;
    corps["messages"] = nlohmann::ordered_json::array(
        {nlohmann::ordered_json{{"role", "system"}, {"content", consigne(maintenant.value_or(maintenant_utc()))}},
         nlohmann::ordered_json{{"role", "user"}, {"content", std::string{texte}}}});
    const auto reponse =
        post_json(reglages_.base_url + "/chat/completions", autorisation(), corps, reglages_.timeout, transport_);

    // choices[0].message.content, each step checked.
    const auto choix = reponse.is_object() ? reponse.find("choices") : reponse.end();
    if (choix == reponse.end() || !choix->is_array() || choix->empty() || !(*choix)[0].is_object())
        return std::nullopt;
    const auto& premier = (*choix)[0];
    const auto message = premier.find("message");
    if (message == premier.end() || !message->is_object())
        return std::nullopt;
    const auto contenu = message->find("content");
    if (contenu == message->end() || !contenu->is_string())
        return std::nullopt;
    return extraire_proposition(contenu->get_ref<const std::string&>());
}

} // namespace zeltra
