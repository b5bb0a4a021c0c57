// A pull of 1,000 alerts from the fake Core on the loopback, through the
// real HTTP transport into a real store file: once when nothing changed
// since the previous pull, once when every alert changed.
#include "core/engine/MoteurRappels.h"
#include "core/store/Storage.h"
#include "platform/Allocateur.h"
#include "support/RepertoireTemporaire.h"
#include "sync/SynchroZeltraCore.h"
#include "sync/support/CoreFactice.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using namespace zeltra;

namespace
{

// The same allocator settings as the program itself.
const bool ALLOCATEUR_REGLE = (regler_allocateur(), true);

constexpr int ALERTES = 1000;

class Banc
{
public:
    Banc()
    {
        ::setenv("no_proxy", "127.0.0.1", 1);
        for (int i = 0; i < ALERTES; ++i) {
            auto a = test::CoreFactice::nouvelle("alerte-" + std::to_string(i),
                                                 "La sauvegarde du serveur " + std::to_string(i) + " a échoué");
            a.title = "Sauvegarde";
            a.severity = i % 10 == 0 ? "urgent" : "normal";
            a.due_at = "2026-12-15T02:00:00Z";
            core.poser(a);
        }
    }

    // Every alert gets a new version and text, as after a busy night.
    void tout_changer()
    {
        for (auto alerte : core.alertes()) {
            ++alerte.version;
            alerte.body = "Version " + std::to_string(alerte.version) + " de " + alerte.id;
            core.poser(alerte);
        }
    }

    test::RepertoireTemporaire dossier;
    Storage store{dossier / "rappels.sqlite3"};
    test::CoreFactice core;
    SynchroZeltraCore synchro{{core.adresse(), ""}};
};

// One store and one Core for the whole run: the first pull writes every
// row, one transaction each, which is not what is measured.
Banc& banc()
{
    static Banc banc;
    static const int premier = banc.synchro.pull(banc.store);
    if (premier != ALERTES)
        std::abort();
    return banc;
}

// A first pull into an empty store: every alert is new and written.
void pull_premier(benchmark::State& etat)
{
    auto& b = banc();
    static int tour = 0; // across repetitions, each of which calls this again
    for (auto _ : etat) {
        etat.PauseTiming();
        auto store = std::make_unique<Storage>(b.dossier / ("premier-" + std::to_string(tour++) + ".sqlite3"));
        etat.ResumeTiming();
        if (b.synchro.pull(*store) != ALERTES)
            std::abort();
    }
}
BENCHMARK(pull_premier)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void pull_inchange(benchmark::State& etat)
{
    auto& b = banc();
    b.synchro.pull(b.store);
    for (auto _ : etat)
        benchmark::DoNotOptimize(b.synchro.pull(b.store));
}
BENCHMARK(pull_inchange)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void pull_tout_change(benchmark::State& etat)
{
    auto& b = banc();
    for (auto _ : etat) {
        etat.PauseTiming();
        b.tout_changer();
        etat.ResumeTiming();
        benchmark::DoNotOptimize(b.synchro.pull(b.store));
    }
}
BENCHMARK(pull_tout_change)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The note's tick on the same store (activating what fell due, reading the
// lists it shows), at rest and while an exchange waits on a Core that
// answers after 5 s: the exchange must not make the note's tick dearer.
void tick_de_la_note(benchmark::State& etat)
{
    auto& b = banc();
    MoteurRappels moteur(b.store);
    std::thread echange;
    if (etat.range(0) == 1) {
        // The same alerts, late: the store is the same before and after.
        b.core.scripter([liste = test::CoreFactice::liste_json(b.core.alertes())](
                            const auto&) -> std::optional<test::ServeurHttpFactice::Reponse> {
            return test::ServeurHttpFactice::Reponse{200, {}, liste, std::chrono::milliseconds{5000}};
        });
        echange = std::thread([&b] {
            try {
                b.synchro.push(b.store);
                b.synchro.pull(b.store);
            } catch (const std::exception&) {
            }
        });
        // The request is on its way before the measure starts.
        while (b.core.nombre() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds{5});
    }
    for (auto _ : etat)
        benchmark::DoNotOptimize(moteur.tick());
    if (echange.joinable()) {
        echange.join();
        b.core.scripter({});
    }
}
// 0: at rest; 1: while an exchange waits on the Core.
BENCHMARK(tick_de_la_note)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(3)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);

} // namespace
