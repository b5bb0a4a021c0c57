// Our own work around an AI request, the time a cascade loses on a member
// that refuses connections, and how long the GUI thread's event loop can
// stall while sentences wait on a slow provider.
#include "ai/IAEnCascade.h"
#include "ai/IACompatibleOpenAI.h"
#include "app/Comprehension.h"
#include "support/ServeurHttpFactice.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <thread>

using namespace zeltra;
using Serveur = zeltra::test::ServeurHttpFactice;

namespace
{

const Instant MAINTENANT = depuis_iso("2025-01-15T13:00:00Z").value();
constexpr std::chrono::duration<double> TRENTE_S{30.0};

// A 4 KB answer: a long reply of the model around its object.
std::string reponse_de_4_ko()
{
    std::string prose(3800, 'x');
    const nlohmann::json proposition = {
        {"body", "Appeler Jean"}, {"title", ""}, {"due_at", "2025-01-31T09:00:00+01:00"}, {"severity", "normal"}};
    const nlohmann::json reponse = {
        {"id", "chatcmpl-1"},
        {"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", prose + proposition.dump()}}}}}}};
    return reponse.dump();
}

// Building the request, parsing the answer and reading the proposal; the
// transport hands back the answer at once, so no server time is counted.
void travail_par_requete(benchmark::State& etat)
{
    const std::string reponse = reponse_de_4_ko();
    const IACompatibleOpenAI ia({"http://127.0.0.1:1/v1", "llama3", "sk-bench", TRENTE_S, false},
                                [&reponse](const RequeteHttp& requete, auto) {
                                    benchmark::DoNotOptimize(requete.corps.data());
                                    return reponse;
                                });
    for (auto _ : etat)
        benchmark::DoNotOptimize(ia.analyser_rappel("appeler Jean en fin de mois", MAINTENANT));
}
BENCHMARK(travail_par_requete)->Unit(benchmark::kMicrosecond);

// From the start of the analysis to the answer of a second member, the
// first one refusing connections.
void cascade_apres_un_refus(benchmark::State& etat)
{
    Serveur serveur;
    const std::string reponse =
        nlohmann::json{{"choices", {{{"message", {{"content", R"({"body": "B"})"}}}}}}}.dump();
    serveur.repondre([&reponse](const auto&) { return Serveur::Reponse{200, {}, reponse}; });
    std::vector<std::unique_ptr<FournisseurIA>> membres;
    membres.push_back(std::make_unique<IACompatibleOpenAI>(
        IACompatibleOpenAI::Reglages{Serveur::adresse_sans_ecoute(), "m", std::nullopt, TRENTE_S, false}));
    membres.push_back(std::make_unique<IACompatibleOpenAI>(
        IACompatibleOpenAI::Reglages{serveur.adresse(), "m", std::nullopt, TRENTE_S, false}));
    const IAEnCascade cascade(std::move(membres));
    for (auto _ : etat)
        benchmark::DoNotOptimize(cascade.analyser_rappel("x", MAINTENANT));
}
BENCHMARK(cascade_apres_un_refus)->Unit(benchmark::kMillisecond);

// Ten sentences asked at once of a provider that answers after 2 s, each
// on its own worker as the note does; a 1 ms timer on the event loop
// measures its longest lateness.
void boucle_pendant_dix_requetes(benchmark::State& etat)
{
    int argc = 1;
    char nom[] = "bench";
    char* argv[] = {nom, nullptr};
    QCoreApplication application(argc, argv);
    Serveur serveur;
    const std::string reponse = reponse_de_4_ko();
    serveur.repondre([&reponse](const auto&) {
        return Serveur::Reponse{200, {}, reponse, std::chrono::milliseconds{2000}};
    });
    const IACompatibleOpenAI ia({serveur.adresse(), "m", std::nullopt, TRENTE_S, false});
    double pire_ms = 0;
    for (auto _ : etat) {
        std::vector<std::thread> travailleurs;
        for (int i = 0; i < 10; ++i)
            travailleurs.emplace_back([&ia] { benchmark::DoNotOptimize(comprendre("appeler Jean en fin de mois", ia)); });
        QElapsedTimer horloge;
        horloge.start();
        qint64 precedent = 0;
        QTimer minuterie;
        minuterie.setTimerType(Qt::PreciseTimer);
        QObject::connect(&minuterie, &QTimer::timeout, [&] {
            const qint64 ecoule = horloge.nsecsElapsed();
            pire_ms = std::max(pire_ms, (ecoule - precedent) / 1e6 - 1.0);
            precedent = ecoule;
            if (ecoule > 2'500'000'000)
                QCoreApplication::quit();
        });
        minuterie.start(1);
        QCoreApplication::exec();
        for (auto& t : travailleurs)
            t.join();
    }
    etat.counters["retard_max_ms"] = pire_ms;
}
BENCHMARK(boucle_pendant_dix_requetes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
