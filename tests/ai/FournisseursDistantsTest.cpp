// The remote providers through the real HTTP client against a fake server
// on a loopback port that speaks the chat-completions, models and messages
// routes: the exact requests sent, every answer shape and failure.
#include "ai/CreerFournisseur.h"
#include "ai/IAAnthropic.h"
#include "ai/IACompatibleOpenAI.h"
#include "ai/IAEnCascade.h"
#include "ai/IAInjoignable.h"
#include "i18n/Traduction.h"
#include "support/Environnement.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <map>

using namespace zeltra;
using Serveur = zeltra::test::ServeurHttpFactice;
using namespace std::chrono_literals;

namespace
{

// A fixed clock, so the prompt sent with these analyses does not depend on the day the tests run.
const Instant MAINTENANT = depuis_iso("2025-01-15T13:00:00Z").value();
// Shorter than the 4000 ms that one answer below is delayed, so that case ends in a timeout, while
// undelayed loopback answers have ample time.
constexpr std::chrono::duration<double> DEUX_S{2.0};

// The headers we chose, without those HTTP itself needs.
Serveur::Entetes les_notres(const Serveur::RequeteRecue& r)
{
    // A sequence of pairs rather than a map, so comparing it also checks the order in which the
    // headers were sent.
    Serveur::Entetes notres;
    for (const auto& [nom, valeur] : r.entetes)
        if (nom != "Host" && nom != "Content-Length")
            notres.emplace_back(nom, valeur);
    return notres;
}

Serveur::Reponse json(int statut, const std::string& corps)
{
    return {statut, {{"Content-Type", "application/json"}}, corps};
}

std::string reponse_chat(const std::string& contenu)
{
    // The braces decide the shape: the outermost pair after "choices" makes an array with one
    // object in it, and with one pair fewer it would be that object itself. Building through the
    // library also escapes the quotes and line breaks in contenu.
    return nlohmann::json{{"choices", {{{"message", {{"role", "assistant"}, {"content", contenu}}}}}}}.dump();
}

IACompatibleOpenAI compatible(const std::string& adresse, std::optional<std::string> cle = std::nullopt,
                              std::string modele = "llama3")
{
    // The address ends in two slashes while the recorded path is /v1/chat/completions, so each
    // request also checks that they are dropped before the route is added. The final false means
    // that a key is not required: without one, the request is still sent.
    return IACompatibleOpenAI({adresse + "/v1//", std::move(modele), std::move(cle), DEUX_S, false});
}

// The kind of failure an analysis ended with, or "" when it did not throw.
std::string panne(const FournisseurIA& ia)
{
    // Only IAInjoignable is turned into text; another exception type escapes and fails the test. A
    // proposal and an absent one both end in the empty string, so callers learn whether the
    // analysis failed, not what it found.
    try {
        ia.analyser_rappel("appeler Jean après la réunion", MAINTENANT);
    } catch (const IAInjoignable& e) {
        return e.genre();
    }
    return "";
}

class FournisseursDistants : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The connection messages are compared in English, so the language is fixed before each
        // test whatever ran earlier.
        definir_langue("en");
        // The fake server is on the loopback: never through a proxy of the machine.
        zeltra::test::definir_variable("no_proxy", "127.0.0.1");
    }
    // GoogleTest builds a new fixture for each test, so the recorded requests and the counters
    // start afresh.
    Serveur serveur;
};

} // namespace

TEST_F(FournisseursDistants, CompatibleSendsTheChatRequestAndReadsTheProposal)
{
    // The object sits in a fenced block after a lead-in, so this answer passes both through the
    // protocol and through the tolerance for text around the object.
    serveur.repondre([](const auto&) {
        return json(200, reponse_chat("Voici :\n```json\n{\"body\": \"Appeler Jean\", \"due_at\": "
                                      "\"2025-01-15T18:00:00+01:00\", \"severity\": \"important\"}\n```"));
    });
    const auto avec_cle = compatible(serveur.adresse(), "sk-test");
    // The reply has no title, which comes back empty, and the +01:00 offset is kept as written
    // instead of being converted to UTC.
    EXPECT_EQ(avec_cle.analyser_rappel("appeler Jean après la réunion", MAINTENANT),
              (PropositionRappel{"Appeler Jean", "", "2025-01-15T18:00:00+01:00", "important"}));
    // The same call without a key: its request must have no Authorization header at all, not one
    // with an empty value.
    compatible(serveur.adresse()).analyser_rappel("x", MAINTENANT);

    const auto recues = serveur.recues();
    // Fatal on purpose of the indexing below: with fewer than two requests, recues[1] would be out
    // of range.
    ASSERT_EQ(recues.size(), 2u);
    EXPECT_EQ(recues[0].methode, "POST");
    EXPECT_EQ(recues[0].chemin, "/v1/chat/completions");
    EXPECT_EQ(les_notres(recues[0]),
              (Serveur::Entetes{{"Content-Type", "application/json"}, {"Authorization", "Bearer sk-test"}}));
    EXPECT_EQ(les_notres(recues[1]), (Serveur::Entetes{{"Content-Type", "application/json"}}));
    // Members in their order, the sentence last and as typed.
    const auto& corps = recues[0].corps;
    // Compared as raw text, because a parsed nlohmann::json sorts its members and would hide the
    // order sent.
    EXPECT_TRUE(corps.starts_with(R"({"model":"llama3","temperature":0,"messages":[{"role":"system","content":"Tu )"))
        << corps;
    EXPECT_TRUE(corps.ends_with(R"({"role":"user","content":"appeler Jean après la réunion"}]})")) << corps;
}

TEST_F(FournisseursDistants, CompatibleAnswersThatGiveNothingAndFailuresThatAreUnreachable)
{
    // The second member is the kind of failure expected from panne; absent means that the analysis
    // must return without throwing.
    const std::pair<Serveur::Reponse, std::optional<std::string>> cas[] = {
        // Nothing usable: absent, no failure.
        {json(200, R"({"choices": []})"), std::nullopt},
        {json(200, R"({"choices": [{"message": {"content": null}}]})"), std::nullopt},
        {json(200, R"({"choices": [{"message": "texte"}]})"), std::nullopt},
        {json(200, reponse_chat("Je ne sais pas.")), std::nullopt},
        {json(200, R"([1, 2])"), std::nullopt},
        // Outside the protocol: the unreachable failure, named.
        {json(200, "pas du JSON"), "json"},
        {json(200, "\xff\xfe{}"), "utf-8"},
        {json(401, R"({"error": "key"})"), "http 401"},
        {json(429, "{}"), "http 429"},
        {json(500, "{}"), "http 500"},
        {json(503, "{}"), "http 503"},
        {{302, {{"Location", Serveur::adresse_sans_ecoute() + "/v1/chat/completions"}}, ""}, "http 302"},
        {{200, {}, reponse_chat("{}"), 0ms, true}, "io"},
        // A body past the cap is cut, and a cut JSON text does not parse.
        {{200, {}, "", 0ms, false, 50'000'000}, "json"},
        {{200, {}, "{}", 4000ms}, "timeout"},
    };
    for (const auto& [reponse, attendu] : cas) {
        // The handler refers to the row and returns a copy of it for each request. The table lives
        // to the end of the test body, so the reference stays valid for the requests made here.
        serveur.repondre([&reponse = reponse](const auto&) { return reponse; });
        const auto ia = compatible(serveur.adresse());
        // An absent expectation becomes the same empty string that panne gives when nothing was
        // thrown.
        EXPECT_EQ(panne(ia), attendu.value_or("")) << reponse.statut << " " << reponse.corps.substr(0, 40);
    }
    // Less than the whole of the 50 MB body was taken in.
    EXPECT_LT(serveur.octets_de_corps_envoyes(), 50'000'000u);
    // Nothing listens at this address, so the connection itself fails, which is a kind distinct
    // from a timeout and from an HTTP status.
    EXPECT_EQ(panne(compatible(Serveur::adresse_sans_ecoute())), "injoignable");
}

TEST_F(FournisseursDistants, CompatibleConnectionTestOutcomes)
{
    struct Cas {
        Serveur::Reponse reponse;
        bool ok;
        std::string message;
    };
    // Seven models, one more than the failure message names: a to f appear in it and g is left
    // out.
    const std::string modeles_etrangers =
        R"({"data": [{"id": "a"}, {"id": "b"}, {"id": "c"}, {"id": "d"}, {"id": "e"}, {"id": "f"}, {"id": "g"}]})";
    // Both an object with data and a bare array are read. llama3 is recognised in llama3:latest
    // and in /models/llama3.gguf, so a tag, a folder or the .gguf ending does not prevent the
    // match. The entry with a null id is still counted, hence 2. An empty list or an empty body
    // succeeds with 0; a list that names other models only is a failure.
    const Cas cas[] = {
        {json(200, R"({"object": "list", "data": [{"id": "llama3:latest"}]})"), true,
         "Connected (1 models listed). Model: llama3"},
        {json(200, R"([{"id": "/models/llama3.gguf"}, {"id": null}])"), true,
         "Connected (2 models listed). Model: llama3"},
        {json(200, R"({"data": []})"), true, "Connected (0 models listed). Model: llama3"},
        {json(200, ""), true, "Connected (0 models listed). Model: llama3"},
        {json(200, modeles_etrangers), false, "Model llama3 is not on this server. Available: a, b, c, d, e, f"},
        {json(200, "<html>"), false, "The server answered, but not as an AI API. Check the URL."},
        {json(401, "{}"), false, "The server refused the key."},
        {json(403, "{}"), false, "The server refused the key."},
        {json(404, "{}"), false, "Address not found (404). Check the URL; it often ends in /v1."},
        {json(500, "{}"), false, "The server answered with HTTP error 500."},
    };
    for (const auto& c : cas) {
        serveur.repondre([&c](const auto&) { return c.reponse; });
        EXPECT_EQ(compatible(serveur.adresse(), "sk-t").tester_connexion(), (ResultatTest{c.ok, c.message}))
            << c.reponse.corps;
    }
    // The ten rows differ in the answer alone, so the first request stands for the others.
    const auto recue = serveur.recues().front();
    EXPECT_EQ(recue.methode, "GET");
    EXPECT_EQ(recue.chemin, "/v1/models");
    EXPECT_EQ(les_notres(recue), (Serveur::Entetes{{"Authorization", "Bearer sk-t"}}));
    compatible(serveur.adresse()).tester_connexion();
    // A GET without a key carries nothing of ours, not even a Content-Type.
    EXPECT_TRUE(les_notres(serveur.recues().back()).empty());

    const auto injoignable = compatible(Serveur::adresse_sans_ecoute()).tester_connexion();
    EXPECT_FALSE(injoignable.ok);
    // The reason after the colon is left open; what is fixed is the address, shown with /v1 and
    // without its trailing slashes.
    EXPECT_TRUE(injoignable.message.starts_with("Cannot reach " + Serveur::adresse_sans_ecoute() + "/v1: "))
        << injoignable.message;
}

TEST_F(FournisseursDistants, AnthropicSendsItsMessagesRequestAndReadsTextBlocksOnly)
{
    // The two text blocks are JSON only once joined: the first ends after a comma and the second
    // closes the object. The thinking block holds a complete object of its own, so including it
    // would spoil the result.
    serveur.repondre([](const auto&) {
        return json(200, R"({"content": [{"type": "thinking", "thinking": "{\"body\": \"non\"}"},
                                           {"type": "text", "text": "{\"body\": \"Appeler Jean\", "},
                                           {"type": "text", "text": "\"due_at\": null}"}]})");
    });
    // The two names give different requests: the opus one ends with an output_config of low
    // effort, while the haiku one ends right after its messages.
    for (const char* modele : {"claude-opus-4-6-20250805", "claude-haiku-4-5"}) {
        // The slash added to the address must not show up doubled in the path /v1/messages.
        const IAAnthropic ia({"sk-ant", modele, DEUX_S, serveur.adresse() + "/"});
        EXPECT_EQ(ia.analyser_rappel("appeler Jean", MAINTENANT),
                  (PropositionRappel{"Appeler Jean", "", std::nullopt, "normal"}));
    }
    const auto recues = serveur.recues();
    ASSERT_EQ(recues.size(), 2u);
    EXPECT_EQ(recues[0].chemin, "/v1/messages");
    // The key travels in x-api-key, with no Authorization header, next to a fixed protocol
    // version.
    EXPECT_EQ(les_notres(recues[0]),
              (Serveur::Entetes{
                  {"Content-Type", "application/json"}, {"x-api-key", "sk-ant"}, {"anthropic-version", "2023-06-01"}}));
    // The prompt is a top-level system member here, whereas the chat-completions request carries
    // it as the first message.
    EXPECT_TRUE(
        recues[0].corps.starts_with(R"({"model":"claude-opus-4-6-20250805","max_tokens":2000,"system":"Tu extrais)"));
    EXPECT_TRUE(recues[0].corps.ends_with(
        R"("messages":[{"role":"user","content":"appeler Jean"}],"output_config":{"effort":"low"}})"));
    EXPECT_TRUE(recues[1].corps.ends_with(R"("messages":[{"role":"user","content":"appeler Jean"}]})"));

    // Content that is not a list of objects with text gives nothing.
    for (const char* corps : {R"({"content": "texte"})", R"({"content": ["texte"]})",
                              R"({"content": [{"type": "text", "text": 3}]})", R"({"id": "x"})"}) {
        serveur.repondre([corps](const auto&) { return json(200, corps); });
        // None of these replies counts as a failure: an exception here would fail the test, so the
        // analysis must return normally with nothing.
        EXPECT_EQ(IAAnthropic({"k", "claude-haiku-4-5", DEUX_S, serveur.adresse()}).analyser_rappel("x", MAINTENANT),
                  std::nullopt)
            << corps;
    }
}

TEST_F(FournisseursDistants, AnthropicConnectionTestOutcomes)
{
    // An empty key is answered before anything is sent, which the request count of 0 confirms.
    EXPECT_EQ(IAAnthropic({"", "claude-opus-5", DEUX_S, serveur.adresse()}).tester_connexion(),
              (ResultatTest{false, "Enter an API key first."}));
    EXPECT_EQ(serveur.nombre(), 0u);
    const std::pair<int, ResultatTest> cas[] = {
        {200, {true, "Connected. Model claude-opus-5 answers."}},  {401, {false, "Invalid API key (401)."}},
        {403, {false, "This key may not use this model (403)."}},  {404, {false, "Unknown model: claude-opus-5"}},
        {529, {false, "Anthropic answered with HTTP error 529."}},
    };
    for (const auto& [statut, attendu] : cas) {
        // The body is not JSON and the 200 row still succeeds, so the status alone decides the
        // outcome.
        serveur.repondre([statut = statut](const auto&) { return json(statut, "pas lu"); });
        EXPECT_EQ(IAAnthropic({"sk-ant", "claude-opus-5", DEUX_S, serveur.adresse()}).tester_connexion(), attendu);
    }
    const auto recue = serveur.recues().front();
    // The test is a real message limited to one token, so it tries the key and the model name
    // together. It carries neither the system prompt nor an output_config.
    EXPECT_EQ(recue.corps, R"({"model":"claude-opus-5","max_tokens":1,"messages":[{"role":"user","content":"ping"}]})");
    EXPECT_EQ(les_notres(recue),
              (Serveur::Entetes{
                  {"Content-Type", "application/json"}, {"x-api-key", "sk-ant"}, {"anthropic-version", "2023-06-01"}}));
    // Unlike the compatible provider, this message names the service and not the address that was
    // tried.
    const auto injoignable =
        IAAnthropic({"k", "claude-opus-5", DEUX_S, Serveur::adresse_sans_ecoute()}).tester_connexion();
    EXPECT_FALSE(injoignable.ok);
    EXPECT_TRUE(injoignable.message.starts_with("Cannot reach Anthropic: ")) << injoignable.message;
}

TEST_F(FournisseursDistants, CascadeAsksInOrderAndNamesWhoAnswered)
{
    // This server answers with a proposal and muet with text that holds no object. Both replies
    // are valid in the protocol, so muet is silent without being a failure.
    serveur.repondre([](const auto&) { return json(200, reponse_chat(R"({"body": "B"})")); });
    Serveur muet;
    muet.repondre([](const auto&) { return json(200, reponse_chat("rien")); });

    // compatible() returns an object by value while the cascade owns its members through pointers,
    // so only the settings are taken from it to build each member on the heap.
    const auto membres = [&](std::vector<std::string> adresses) {
        std::vector<std::unique_ptr<FournisseurIA>> liste;
        for (const auto& a : adresses)
            liste.push_back(std::make_unique<IACompatibleOpenAI>(compatible(a).reglages()));
        return liste;
    };
    // An unreachable first member, then one that answers.
    const IAEnCascade cascade(membres({Serveur::adresse_sans_ecoute(), serveur.adresse()}));
    // Nobody is named before a member has answered.
    EXPECT_EQ(cascade.dernier_utilise(), std::nullopt);
    // The first member fails as unreachable, but that failure does not come out once the second
    // gives a proposal.
    EXPECT_EQ(cascade.analyser_rappel("x", MAINTENANT), (PropositionRappel{"B", "", std::nullopt, "normal"}));
    // Both members bear this name, so the check shows that an answer was recorded, not which of
    // the two gave it.
    EXPECT_EQ(cascade.dernier_utilise(), "openai_compatible");
    // Unreachable then silent: the failure is the answer.
    EXPECT_EQ(panne(IAEnCascade(membres({Serveur::adresse_sans_ecoute(), muet.adresse()}))), "injoignable");
    // Silent alone: nothing, no failure.
    EXPECT_EQ(IAEnCascade(membres({muet.adresse()})).analyser_rappel("x", MAINTENANT), std::nullopt);

    // Members without a key they need are skipped, asked nothing, tested not.
    std::vector<std::unique_ptr<FournisseurIA>> sans_cle;
    // The final true makes the key required and none is given; the Anthropic member below has an
    // empty one. Two forms of a missing key, both of which make a member unavailable.
    sans_cle.push_back(std::make_unique<IACompatibleOpenAI>(
        IACompatibleOpenAI::Reglages{serveur.adresse(), "gpt-4o-mini", std::nullopt, DEUX_S, true}));
    sans_cle.push_back(
        std::make_unique<IAAnthropic>(IAAnthropic::Reglages{"", "claude-opus-5", DEUX_S, serveur.adresse()}));
    const IAEnCascade personne(std::move(sans_cle));
    // Taken before the three calls below and compared after them, to show that none of them sent a
    // request.
    const auto avant = serveur.nombre();
    EXPECT_FALSE(personne.disponible());
    EXPECT_EQ(personne.analyser_rappel("x", MAINTENANT), std::nullopt);
    // With no usable member the result is the success reported when no provider is chosen, not a
    // failure.
    EXPECT_EQ(personne.tester_connexion(),
              (ResultatTest{true, "No AI selected: Zeltra Memo uses its built-in reader."}));
    EXPECT_EQ(serveur.nombre(), avant);

    // Unlike an analysis, the connection test does not stop at the first member that works: each
    // gives its own line, with its mark before its name, and no line break follows the last one.
    serveur.repondre([](const auto&) { return json(200, R"({"data": [{"id": "llama3"}]})"); });
    const auto rapport = IAEnCascade(membres({serveur.adresse(), serveur.adresse()})).tester_connexion();
    EXPECT_EQ(rapport, (ResultatTest{true, "✅ openai_compatible — Connected (1 models listed). Model: llama3\n"
                                           "✅ openai_compatible — Connected (1 models listed). Model: llama3"}));
}

TEST(CreerFournisseur, ShapesOfTheSectionAndKeysFromTheSecretStore)
{
    // One key ends in a line break and must come back trimmed to sk-ant; the other is blank and
    // must count as no key. The openai and custom keys are not in the map at all.
    std::map<std::string, std::string> secrets{{"anthropic_api_key", "sk-ant\n"}, {"local_api_key", "  "}};
    // Collects each name asked for, so the end of the test can check which secrets were read, in
    // what order and how often.
    std::vector<std::string> lus;
    const LectureSecret lire = [&](const std::string& nom) -> std::optional<std::string> {
        lus.push_back(nom);
        const auto s = secrets.find(nom);
        return s == secrets.end() ? std::nullopt : std::optional{s->second};
    };
    const auto section = [](const char* texte) { return nlohmann::ordered_json::parse(texte); };

    // An empty section, an explicit none and an unknown name give the same provider, and an
    // explicit none is not overridden by its fallback. No secret is read for these three, as lus
    // later begins with the local key.
    EXPECT_EQ(creer_fournisseur(section("{}"), lire)->nom(), "none");
    EXPECT_EQ(creer_fournisseur(section(R"({"provider": "none", "fallback": ["openai"]})"), lire)->nom(), "none");
    EXPECT_EQ(creer_fournisseur(section(R"({"provider": "inconnu"})"), lire)->nom(), "none");

    // The flat shape for the local runtime.
    const auto plat = creer_fournisseur(
        section(
            R"({"provider": "local", "model": "qwen2.5-1.5b-instruct-q4_k_m.gguf", "base_url": "http://127.0.0.1:8080/v1/"})"),
        lire);
    // The factory returns the base type; the cast shows that the flat shape gives a single
    // provider, not one wrapped in a cascade.
    const auto* local = dynamic_cast<const IACompatibleOpenAI*>(plat.get());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->reglages().base_url, "http://127.0.0.1:8080/v1");
    EXPECT_EQ(local->reglages().model, "qwen2.5-1.5b-instruct-q4_k_m.gguf");
    EXPECT_EQ(local->reglages().api_key, std::nullopt) << "a blank key is none";
    EXPECT_EQ(local->reglages().timeout, std::chrono::duration<double>{30.0});
    EXPECT_FALSE(local->reglages().cle_requise);
    // Available without a key, because cle_requise is false for it.
    EXPECT_TRUE(local->disponible());

    // The chained shape: each kind once, in order; "openai" ignores its address and needs its key.
    const auto chaine = creer_fournisseur(
        section(R"({"provider": "openai", "fallback": ["anthropic", "openai", "none", "anthropic", "custom"],
                    "base_url": "http://ailleurs/v1", "model": "gpt-4.1",
                    "custom": {"base_url": "http://127.0.0.1:9/v1", "model": "mistral"}})"),
        lire);
    const auto* cascade = dynamic_cast<const IAEnCascade*>(chaine.get());
    ASSERT_NE(cascade, nullptr);
    // The first provider and five fallbacks leave three members: openai and anthropic are not
    // added twice and none adds nothing, which gives openai, anthropic, custom.
    ASSERT_EQ(cascade->fournisseurs().size(), 3u);
    const auto* openai = dynamic_cast<const IACompatibleOpenAI*>(cascade->fournisseurs()[0].get());
    ASSERT_NE(openai, nullptr);
    EXPECT_EQ(openai->reglages().base_url, "https://api.openai.com/v1");
    // The top-level model does apply to this first provider, although the top-level address does
    // not.
    EXPECT_EQ(openai->reglages().model, "gpt-4.1");
    // A missing key does not remove the member from the chain; it stays there, unavailable.
    EXPECT_FALSE(openai->disponible());
    EXPECT_TRUE(openai->reglages().cle_requise);
    EXPECT_EQ(openai->reglages().timeout, std::chrono::duration<double>{30.0});
    const auto* anthropic = dynamic_cast<const IAAnthropic*>(cascade->fournisseurs()[1].get());
    ASSERT_NE(anthropic, nullptr);
    EXPECT_EQ(anthropic->reglages().api_key, "sk-ant");
    // The section has no settings for this member, so its model, address and timeout are defaults,
    // and the top-level gpt-4.1 does not reach it.
    EXPECT_EQ(anthropic->reglages().model, "claude-opus-5");
    EXPECT_EQ(anthropic->reglages().base_url, "https://api.anthropic.com");
    EXPECT_EQ(anthropic->reglages().timeout, std::chrono::duration<double>{30.0});
    const auto* custom = dynamic_cast<const IACompatibleOpenAI*>(cascade->fournisseurs()[2].get());
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->reglages().base_url, "http://127.0.0.1:9/v1");
    EXPECT_EQ(custom->reglages().model, "mistral");
    // One usable member is enough, since the first one is not available.
    EXPECT_TRUE(cascade->disponible());
    // One read for each provider built, in chain order. The repeated kinds cause no second read,
    // and asking for availability reads nothing again.
    EXPECT_EQ(lus,
              (std::vector<std::string>{"local_api_key", "openai_api_key", "anthropic_api_key", "custom_api_key"}));

    // Decided from the model name alone, without an instance, and a date at its end does not get
    // in the way.
    EXPECT_TRUE(IAAnthropic::pensee_adaptative("claude-sonnet-4-6-20260101"));
    EXPECT_FALSE(IAAnthropic::pensee_adaptative("claude-haiku-4-5"));
    // The first suggestion is also the model that the factory chose above when none was
    // configured.
    EXPECT_EQ(modeles_suggeres("anthropic").front(), "claude-opus-5");
    EXPECT_TRUE(modeles_suggeres("custom").empty());
}
