/*
 * Talks to Anthropic's messages API, both to test the settings and to read a reminder from a
 * sentence. The test calls the transport directly because it needs the status code to choose its
 * message; the analysis goes through `post_json`, whose `IAInjoignable` passes on to the caller.
 * An answer that arrives but has an unexpected shape gives no reminder instead of an error.
 */
#include "ai/IAAnthropic.h"

#include "ai/Consigne.h"
#include "ai/EchangeJson.h"
#include "ai/ExtractionProposition.h"
#include "i18n/Traduction.h"
#include "platform/http/EchecHttp.h"
#include "platform/http/Url.h"

#include <array>

namespace zeltra
{

namespace
{

// The API expects its version in a header, so both requests below send this one.
constexpr const char* VERSION_API = "2023-06-01";
constexpr std::chrono::duration<double> DELAI_TEST{15.0};
constexpr std::size_t OCTETS_TEST = 100'000;

// These are prefixes, so a longer name such as "claude-opus-4-6-x" matches too. A model matching
// none is sent no effort setting.
constexpr std::array<std::string_view, 8> EFFORT_ADAPTATIF = {
    "claude-opus-5",   "claude-opus-4-8",   "claude-opus-4-7", "claude-opus-4-6",
    "claude-sonnet-5", "claude-sonnet-4-6", "claude-fable-5",  "claude-mythos-5",
};

} // namespace

// An empty transport selects the default one. The test reads `transport` before either branch can
// move from it.
IAAnthropic::IAAnthropic(Reglages reglages, Transport transport)
    : reglages_(std::move(reglages)), transport_(transport ? std::move(transport) : transport_par_defaut())
{
    // Trailing slashes go once, here, because both requests append "/v1/messages" to the address.
    reglages_.base_url = sans_barres_finales(std::move(reglages_.base_url));
}

bool IAAnthropic::pensee_adaptative(std::string_view modele)
{
    for (const auto prefixe : EFFORT_ADAPTATIF)
        if (modele.starts_with(prefixe))
            return true;
    return false;
}

ResultatTest IAAnthropic::tester_connexion() const
{
    // Without a key the result is known, so no request is sent.
    if (reglages_.api_key.empty())
        return {false, t("ia.test.anthropic_cle")};
    nlohmann::ordered_json corps;
    corps["model"] = reglages_.model;
    // A single token of output is enough, as the answer is not read.
    corps["max_tokens"] = 1;
    corps["messages"] = nlohmann::ordered_json::array({nlohmann::ordered_json{{"role", "user"}, {"content", "ping"}}});
    RequeteHttp requete{
        reglages_.base_url + "/v1/messages",
        "POST",
        {{"Content-Type", "application/json"}, {"x-api-key", reglages_.api_key}, {"anthropic-version", VERSION_API}},
        serialiser(corps),
        OCTETS_TEST};
    try {
        // The answer itself is not read: any 2xx says the key and model work.
        static_cast<void>(transport_(requete, DELAI_TEST));
    } catch (const EchecHttp& e) {
        // No status means that no usable HTTP reply came back. The detailed reason is preferred,
        // with the exception's own text when there is none.
        if (e.genre() != EchecHttp::Genre::statut) {
            const std::string raison = e.raison().empty() ? e.what() : e.raison();
            return {false, t("ia.test.anthropic_inaccessible", {{"raison", raison}})};
        }
        // The statuses a user can act on get their own message: 401 for the key, 404 for the
        // model, 403 for access rights. The rest show their code.
        switch (e.statut()) {
        case 401:
            return {false, t("ia.test.anthropic_invalide")};
        case 404:
            return {false, t("ia.test.anthropic_modele", {{"modele", reglages_.model}})};
        case 403:
            return {false, t("ia.test.anthropic_droit")};
        default:
            return {false, t("ia.test.anthropic_http", {{"code", std::to_string(e.statut())}})};
        }
    }
    return {true, t("ia.test.anthropic_ok", {{"modele", reglages_.model}})};
}

std::optional<PropositionRappel> IAAnthropic::analyser_rappel(std::string_view texte,
                                                              std::optional<Instant> maintenant) const
{
    nlohmann::ordered_json corps;
    corps["model"] = reglages_.model;
    corps["max_tokens"] = 2000;
    // This API takes the instructions in a top-level member, not as a message with a system role.
    corps["system"] = consigne(maintenant.value_or(maintenant_utc()));
    corps["messages"] =
        nlohmann::ordered_json::array({nlohmann::ordered_json{{"role", "user"}, {"content", std::string{texte}}}});
    // The setting is added just for models on the list, since others may refuse a request that
    // carries it.
    if (pensee_adaptative(reglages_.model))
        corps["output_config"] = nlohmann::ordered_json{{"effort", "low"}};
    const auto reponse = post_json(reglages_.base_url + "/v1/messages",
                                   {{"x-api-key", reglages_.api_key}, {"anthropic-version", VERSION_API}}, corps,
                                   reglages_.timeout, transport_);

    // The text blocks, in order; reasoning blocks and others are skipped.
    const auto contenu = reponse.is_object() ? reponse.find("content") : reponse.end();
    // The end iterator stands for both an answer that is not an object and a missing "content", so
    // one test covers the two.
    if (contenu == reponse.end() || !contenu->is_array())
        return std::nullopt;
    std::string texte_modele;
    for (const auto& bloc : *contenu) {
        // A malformed block drops the whole answer, whereas a well-formed block of another type is
        // passed over.
        if (!bloc.is_object())
            return std::nullopt;
        const auto type = bloc.find("type");
        const auto partie = bloc.find("text");
        // A block counts as text by its type or by having a "text" member. A reasoning block, with
        // type "thinking" and no "text", fails both tests.
        const bool texte_bloc = (type != bloc.end() && type->is_string() && *type == "text") || partie != bloc.end();
        if (!texte_bloc)
            continue;
        if (partie == bloc.end())
            continue;
        if (!partie->is_string())
            return std::nullopt;
        // Blocks are joined with nothing between them, so a JSON object split across two is whole
        // again before it is searched.
        texte_modele += partie->get_ref<const std::string&>();
    }
    return extraire_proposition(texte_modele);
}

} // namespace zeltra
