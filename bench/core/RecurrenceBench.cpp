// The next occurrence of a repetition rule, as the engine asks for it when a
// reminder is done or falls due: the stored rule read, then the search.
#include "core/recurrence/RegleRecurrence.h"

#include <benchmark/benchmark.h>

#include <array>

using namespace zeltra;
using namespace std::chrono_literals;

namespace
{

const Instant DEBUT = *depuis_iso("2026-06-01T07:00:00Z");

constexpr std::array<const char*, 5> REGLES = {
    "FREQ=DAILY;BYHOUR=9;BYMINUTE=0",
    "FREQ=WEEKLY;BYDAY=MO,TH;BYHOUR=9;BYMINUTE=0",
    "FREQ=MONTHLY;BYDAY=-1FR;BYHOUR=17;BYMINUTE=0",
    "FREQ=YEARLY;BYMONTH=3;BYMONTHDAY=3;BYHOUR=9;BYMINUTE=0",
    "FREQ=WEEKLY;INTERVAL=2;BYDAY=WE;COUNT=20;BYHOUR=9;BYMINUTE=0",
};

void BM_occurrence_suivante(benchmark::State& etat)
{
    const char* texte = REGLES[static_cast<std::size_t>(etat.range(0))];
    etat.SetLabel(texte);
    for (auto _ : etat) {
        const auto regle = RegleRecurrence::stockee(texte);
        benchmark::DoNotOptimize(regle.suivante(DEBUT, DEBUT + 1h));
    }
}
BENCHMARK(BM_occurrence_suivante)->DenseRange(0, REGLES.size() - 1)->Unit(benchmark::kMicrosecond);

// A month of daily occurrences missed while the machine was off.
void BM_occurrences_manquees_un_mois(benchmark::State& etat)
{
    const auto regle = RegleRecurrence::stockee(REGLES[0]);
    for (auto _ : etat)
        benchmark::DoNotOptimize(regle.passees(DEBUT, DEBUT + 24h * 30));
}
BENCHMARK(BM_occurrences_manquees_un_mois)->Unit(benchmark::kMicrosecond);

} // namespace
