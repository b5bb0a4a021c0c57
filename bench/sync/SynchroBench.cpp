// A pull of 1,000 alerts from the fake Core on the loopback, through the
// real HTTP transport into a real store file: once when nothing changed
// since the previous pull, once when every alert changed.
#include "core/store/Storage.h"
#include "platform/Allocateur.h"
#include "support/RepertoireTemporaire.h"
#include "sync/SynchroZeltraCore.h"
#include "sync/support/CoreFactice.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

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

} // namespace
