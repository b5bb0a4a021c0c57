// The stand-in engine server as a real child on a free loopback port, spoken
// to through the program's own HTTP client and OpenAI-compatible provider:
// what the local AI runtime's tests rely on.
#include "ai/IACompatibleOpenAI.h"
#include "core/record/Temps.h"
#include "i18n/Traduction.h"
#include "platform/http/EchecHttp.h"
#include "platform/processus/ProcessusEnfant.h"
#include "support/IALocaleDeTest.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace zeltra;
using namespace std::chrono_literals;
using Environnement = std::vector<std::pair<std::string, std::string>>;

namespace
{

// Polls `condition` every 50 ms for at most 20 s.
bool des_que(const std::function<bool()>& condition)
{
    for (int essai = 0; essai < 400; ++essai) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

class FauxServeurLlama : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The connection message is compared word for word in English further down. The proxy
        // exemption keeps a proxy set in the environment from catching the loopback requests.
        definir_langue("en");
        ::setenv("no_proxy", "127.0.0.1", 1);
        // The server refuses to start if the file given to -m doesn't exist.
        test::ecrire_modele(modele);
    }

    std::vector<std::string> arguments() const
    {
        // The order matters: the refusal test edits this list by position, with the model's path
        // at 2, "--port" at 5 and its value at 6.
        return {test::faux_llama_server().string(),
                "-m",
                modele.string(),
                "--host",
                "127.0.0.1",
                "--port",
                std::to_string(port),
                "-t",
                "3",
                "-c",
                "2048",
                "--log-disable"};
    }

    ProcessusEnfant lancer(Environnement environnement, std::vector<std::string> args = {}) const
    {
        OptionsProcessus options;
        // Captured so that the tests can compare what the server wrote on stderr.
        options.erreurs_capturees = true;
        options.environnement = std::move(environnement);
        // An empty list stands for the usual command line.
        return ProcessusEnfant(args.empty() ? arguments() : std::move(args), options);
    }

    // The body of a 2xx answer, "HTTP <code>" for another status, "" when
    // nothing answers.
    std::string obtenir(const std::string& chemin, const std::string& methode = "GET",
                        const std::string& corps = "") const
    {
        RequeteHttp requete{"http://127.0.0.1:" + std::to_string(port) + chemin, methode, {}, corps};
        if (methode == "POST")
            requete.entetes = {{"Content-Type", "application/json"}};
        try {
            return transport_par_defaut()(requete, 2s);
        } catch (const EchecHttp& e) {
            // Only a status is told apart. Any other failure, such as a refused connection while
            // the child is still starting, gives "", so des_que simply tries again.
            return e.genre() == EchecHttp::Genre::statut ? "HTTP " + std::to_string(e.statut()) : "";
        }
    }

    IACompatibleOpenAI fournisseur() const
    {
        // The model name is the file name of `modele`, which is also what the server lists.
        return IACompatibleOpenAI(
            {"http://127.0.0.1:" + std::to_string(port) + "/v1", "modele.gguf", std::nullopt, 5s, false});
    }

    // The order of these members counts: the two paths are built from `dossier`, which must exist
    // first. Each test gets its own fixture, hence its own directory, journal and port.
    test::RepertoireTemporaire dossier;
    std::filesystem::path modele = dossier / "modele.gguf";
    std::filesystem::path journal = dossier / "journal";
    int port = test::port_libre();
};

} // namespace

TEST_F(FauxServeurLlama, LoadsThenServesTheProviderAndStopsCleanly)
{
    // 1.5 s of loading leaves room for many 50 ms polls, so the 503 phase is seen before the
    // server is ready.
    auto serveur = lancer({{"ZM_FAUX_LLAMA_DELAI_MS", "1500"}, {"ZM_FAUX_LLAMA_JOURNAL", journal.string()}});
    std::vector<std::string> sante;
    ASSERT_TRUE(des_que([&] {
        const auto reponse = obtenir("/health");
        // Keeps an answer only when it differs from the last one kept, and skips the silence
        // before the server listens. However many polls it takes, a normal start leaves two
        // entries.
        if (!reponse.empty() && (sante.empty() || sante.back() != reponse))
            sante.push_back(reponse);
        return reponse == R"({"status":"ok"})";
    }));
    EXPECT_EQ(sante, (std::vector<std::string>{"HTTP 503", R"({"status":"ok"})"}));

    // One start gives one line; its pid shows that it was written by the child held here.
    const auto demarrages = test::lire_journal_faux_llama(journal);
    ASSERT_EQ(demarrages.size(), 1u);
    EXPECT_EQ(demarrages[0].pid, serveur.identifiant());
    EXPECT_EQ(demarrages[0].arguments, arguments());

    const auto ia = fournisseur();
    EXPECT_EQ(ia.tester_connexion(), (ResultatTest{true, "Connected (1 models listed). Model: modele.gguf"}));
    // Taken before the requests, so the due dates worked out by the server can be bounded from it.
    const auto maintenant = maintenant_utc();
    // The first sentence has a capital to show that case is ignored; the last has no asking words
    // and must come back whole.
    const std::pair<const char*, const char*> phrases[] = {{"Rappelle-moi d'appeler Pierre", "appeler Pierre"},
                                                           {"remind me to call the bank", "call the bank"},
                                                           {"arroser les plantes", "arroser les plantes"}};
    for (const auto& [phrase, corps] : phrases) {
        const auto proposition = ia.analyser_rappel(phrase, maintenant);
        ASSERT_TRUE(proposition) << phrase;
        EXPECT_EQ(proposition->body, corps);
        EXPECT_EQ(proposition->severity, "normal");
        // Tomorrow at 09:00 local time.
        ASSERT_TRUE(proposition->due_at);
        // The text is checked for the local hour, then parsed for the instant. Tomorrow at 09:00
        // is between about 9 and 33 hours away, give or take a clock change, so 48 hours is a wide
        // enough bound.
        EXPECT_NE(proposition->due_at->find("T09:00:00"), std::string::npos) << *proposition->due_at;
        const auto echeance = depuis_iso(*proposition->due_at);
        ASSERT_TRUE(echeance) << *proposition->due_at;
        EXPECT_GT(*echeance, maintenant);
        EXPECT_LT(*echeance, maintenant + 48h);
    }

    // Only what the real server answers.
    const std::pair<std::pair<std::string, std::string>, std::string> hors_protocole[] = {
        {{"/v1/chat/completions", "pas du JSON"}, "HTTP 400"},
        {{"/v1/chat/completions", R"({"messages": []})"}, "HTTP 400"},
        {{"/v1/chat/completions", R"({"messages": [{"role": "user"}]})"}, "HTTP 400"},
        {{"/v1/messages", R"({"messages": [{"role": "user", "content": "x"}]})"}, "HTTP 404"},
    };
    for (const auto& [requete, attendu] : hors_protocole)
        EXPECT_EQ(obtenir(requete.first, "POST", requete.second), attendu) << requete.second;
    // The path exists but only for POST, so a GET falls through to the 404.
    EXPECT_EQ(obtenir("/v1/chat/completions"), "HTTP 404");

    serveur.terminer();
    ASSERT_TRUE(serveur.attendre(10s));
    // Status 0 shows that the server left its loop on the signal, rather than being killed by it.
    EXPECT_EQ(serveur.statut(), 0);
    EXPECT_EQ(serveur.erreurs(), "");
}

TEST_F(FauxServeurLlama, EnvironmentKnobsPlayAFixedAnswerAStubbornServerAndAnEarlyExit)
{
    // The offset is written out, so the expected text is the same in any time zone.
    auto tetu = lancer({{"ZM_FAUX_LLAMA_ECHEANCE", "2026-09-08T14:00:00+02:00"}, {"ZM_FAUX_LLAMA_IGNORER_TERM", "1"}});
    ASSERT_TRUE(des_que([&] { return obtenir("/health") == R"({"status":"ok"})"; }));
    const auto proposition = fournisseur().analyser_rappel("appeler Jean", maintenant_utc());
    ASSERT_TRUE(proposition);
    EXPECT_EQ(proposition->due_at, "2026-09-08T14:00:00+02:00");
    tetu.terminer();
    // The server looks at its stop flag at least every 50 ms when idle, so one that heeded the
    // request would be gone within 300 ms. The next line shows that it still answers.
    EXPECT_FALSE(tetu.attendre(300ms));
    EXPECT_EQ(obtenir("/health"), R"({"status":"ok"})");
    tetu.tuer();
    ASSERT_TRUE(tetu.attendre(10s));
    // A child ended by a signal is reported as 128 plus the signal's number, here 128 + 9 = 137.
    EXPECT_EQ(tetu.statut(), 128 + SIGKILL);

    // The model would take 100 s to load and the exit comes after 200 ms, so the server dies while
    // loading.
    auto mourant = lancer({{"ZM_FAUX_LLAMA_QUITTER_MS", "200"}, {"ZM_FAUX_LLAMA_DELAI_MS", "100000"}});
    ASSERT_TRUE(mourant.attendre(20s));
    EXPECT_EQ(mourant.statut(), 3);
}

TEST_F(FauxServeurLlama, RefusesAnUnexpectedCommandLineWithOneLine)
{
    // Gives the usual arguments without `n` of them from `debut` on: (1, 2) drops -m and its path,
    // (5, 2) drops --port and its number.
    const auto sans = [this](std::size_t debut, std::size_t n) {
        auto args = arguments();
        args.erase(args.begin() + static_cast<long>(debut), args.begin() + static_cast<long>(debut + n));
        return args;
    };
    auto inconnu = arguments();
    inconnu.push_back("--jinja");
    auto valeur_absente = arguments();
    // Placed last, the option has no value after it. The earlier "-t 3" doesn't make up for that.
    valeur_absente.push_back("-t");
    auto modele_absent = arguments();
    modele_absent[2] = (dossier / "absent.gguf").string();
    auto port_illisible = arguments();
    port_illisible[6] = "dix";
    // In order: no model, no port, an unknown option, a missing value, a model file that doesn't
    // exist and a port that isn't a number.
    const std::vector<std::string> cas[] = {sans(1, 2),     sans(5, 2),    inconnu,
                                            valeur_absente, modele_absent, port_illisible};
    for (const auto& args : cas) {
        auto refus = lancer({{"ZM_FAUX_LLAMA_JOURNAL", journal.string()}}, args);
        ASSERT_TRUE(refus.attendre(20s));
        EXPECT_EQ(refus.statut(), 2) << args.size();
        const auto& ligne = refus.erreurs();
        // The first line break must also be the last character, which proves there is exactly one
        // line.
        EXPECT_TRUE(ligne.starts_with("llama-server: ") && ligne.find('\n') == ligne.size() - 1) << ligne;
    }
    // Each refused start is still recorded, and nothing ever listened.
    EXPECT_EQ(test::lire_journal_faux_llama(journal).size(), std::size(cas));
    // All the refused starts were given this same port, so one request covers them.
    EXPECT_EQ(obtenir("/health"), "");
}
