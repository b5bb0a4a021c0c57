// The store and engine on realistic volumes, each operation opening its own
// connection as it does in the application.
#include "core/engine/MoteurRappels.h"
#include "core/store/Storage.h"
#include "platform/Allocateur.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

using namespace zeltra;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace
{

// The same allocator settings as the program itself.
const bool ALLOCATEUR_REGLE = (regler_allocateur(), true);

// Rows, store and engine share this one instant, so what is due does not depend on the day of the
// run, nor on how long the run lasts.
const Instant MAINTENANT = *depuis_iso("2026-06-01T12:00:00Z");

// A store filled in one transaction-per-row pass, kept for the whole run.
class Jeu
{
public:
    // Every other upcoming row repeats daily when `repetes` is set.
    Jeu(int finis, int a_venir, int notes, bool repetes = false)
        : dossier_(fs::temp_directory_path() / ("zm-bench-" + std::to_string(::getpid()) + "-" + std::to_string(finis) +
                                                "-" + std::to_string(a_venir) + "-" + std::to_string(notes)))
    {
        // The path depends on the process and the row counts only, and the library may call a
        // benchmark function several times to settle its iterations. Starting from no directory
        // keeps rows from piling up.
        fs::remove_all(dossier_);
        // The store comes before the filling, which opens the database without the flag that would
        // create it.
        store = std::make_unique<Storage>(dossier_ / "pinola.sqlite3", [] { return MAINTENANT; });
        // The last number is the direction of the due times: -1 for the past, +1 for the future, 0
        // for none.
        remplir(finis, "done", -1);
        remplir(a_venir, "scheduled", +1, repetes);
        remplir(notes, "scheduled", 0);
        moteur = std::make_unique<MoteurRappels>(*store, [] { return MAINTENANT; });
    }
    ~Jeu() { fs::remove_all(dossier_); }

    std::unique_ptr<Storage> store;
    // Works on *store, so it is declared after it and destroyed before it.
    std::unique_ptr<MoteurRappels> moteur;

private:
    void remplir(int nombre, const char* statut, int sens, bool repetes = false)
    {
        // Bulk rows go through one connection and one transaction: filling is not what is measured.
        SQLite::Database base(store->chemin(), SQLite::OPEN_READWRITE);
        // Without the commit at the end, its destructor rolls back, so an exception leaves no
        // half-filled table.
        SQLite::Transaction transaction(base);
        SQLite::Statement insertion(base, "INSERT INTO reminders (id, body, status, due_at, created_at, updated_at, "
                                          "kind, recurrence) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < nombre; ++i) {
            insertion.bind(1, nouvel_identifiant_local());
            insertion.bind(2, std::string{"rappel "} + statut + " " + std::to_string(i) +
                                  " appeler quelqu'un à propos de tout");
            insertion.bind(3, statut);
            // A direction of 0 makes notes: no due time, created one minute apart.
            if (sens != 0)
                insertion.bind(4, iso(MAINTENANT + sens * std::chrono::minutes{i + 1}));
            else
                insertion.bind(4);
            insertion.bind(7, sens != 0 ? "reminder" : "memo");
            // Creation times rise by one minute with i, starting a day before the fixed instant.
            insertion.bind(5, iso(MAINTENANT - 24h + std::chrono::minutes{i}));
            insertion.bind(6, iso(MAINTENANT - 24h + std::chrono::minutes{i}));
            // The rule repeats the hour and minute of the row's own due time in UTC. For i = 118
            // the row is due 119 minutes after 12:00, and the rule says 13:59; for i = 720 the
            // hour is 24 % 24, so the rule says 00:01.
            if (repetes && i % 2 == 0)
                insertion.bind(8, "FREQ=DAILY;BYHOUR=" + std::to_string((12 + (i + 1) / 60) % 24) +
                                      ";BYMINUTE=" + std::to_string((i + 1) % 60));
            else
                insertion.bind(8);
            insertion.exec();
            // A reset lets the statement run again but keeps its bindings. That is why the
            // branches above bind an explicit null: otherwise a row without a rule would inherit
            // the one before it.
            insertion.reset();
        }
        transaction.commit();
    }

    fs::path dossier_;
};

// The argument is the number of finished rows, so comparing 0 with 5000 shows what history costs a
// refresh. The first upcoming row is due at 12:01 and the clock stays at 12:00, so no reminder
// falls due.
void BM_cycle_de_rafraichissement(benchmark::State& etat)
{
    Jeu jeu{static_cast<int>(etat.range(0)), 200, 50};
    for (auto _ : etat) {
        benchmark::DoNotOptimize(jeu.moteur->tick());
        benchmark::DoNotOptimize(jeu.moteur->a_venir());
        benchmark::DoNotOptimize(jeu.moteur->notes());
    }
}
BENCHMARK(BM_cycle_de_rafraichissement)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_tick_10000_a_venir(benchmark::State& etat)
{
    Jeu jeu{0, 10000, 0};
    for (auto _ : etat)
        benchmark::DoNotOptimize(jeu.moteur->tick());
}
BENCHMARK(BM_tick_10000_a_venir)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Same volume as the benchmark above, but rows with an even i carry a rule; the gap between the
// two is the cost of repetition.
void BM_tick_10000_a_venir_dont_5000_repetes(benchmark::State& etat)
{
    Jeu jeu{0, 10000, 0, true};
    for (auto _ : etat)
        benchmark::DoNotOptimize(jeu.moteur->tick());
}
BENCHMARK(BM_tick_10000_a_venir_dont_5000_repetes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_lister_10000(benchmark::State& etat)
{
    Jeu jeu{5000, 5000, 0};
    for (auto _ : etat)
        benchmark::DoNotOptimize(jeu.store->lister());
}
BENCHMARK(BM_lister_10000)->Unit(benchmark::kMillisecond);

void BM_upsert(benchmark::State& etat)
{
    Jeu jeu{0, 1000, 0};
    ChampsRappel c;
    c.body = "modifié à chaque tour";
    // Built once, outside the loop: the timed part is the write alone.
    Rappel r{c, MAINTENANT};
    for (auto _ : etat)
        jeu.store->upsert(r);
}
BENCHMARK(BM_upsert)->Unit(benchmark::kMillisecond);

// An export as a user who keeps years of finished reminders would make one:
// a few ringing, the upcoming ones, the done ones spread over the past.
nlohmann::ordered_json export_genere(int a_venir, int finis)
{
    auto rappels = nlohmann::ordered_json::array();
    const auto ajouter = [&rappels](const std::string& id, const char* statut, Instant due) {
        rappels.push_back({{"body", "rappel " + id + " : appeler quelqu'un à propos de tout"},
                           {"status", statut},
                           {"due_at", iso(due)},
                           {"kind", "reminder"},
                           {"id", id},
                           {"created_at", iso(due - 24h)}});
    };
    for (int i = 0; i < 5; ++i)
        ajouter("sonne-" + std::to_string(i), "active", MAINTENANT - std::chrono::minutes{i + 1});
    for (int i = 0; i < a_venir; ++i)
        ajouter("a-venir-" + std::to_string(i), "scheduled", MAINTENANT + std::chrono::minutes{i + 1});
    // Ten minutes apart, 99,000 finished reminders reach back 990,000 minutes, or 687.5 days.
    for (int i = 0; i < finis; ++i)
        ajouter("fini-" + std::to_string(i), "done", MAINTENANT - std::chrono::minutes{10 * (i + 1)});
    return {{"format", 1}, {"rappels", std::move(rappels)}};
}

// A store built by importing such an export, once per shape for the whole run.
class GrandStock
{
public:
    GrandStock(int a_venir, int finis)
        : dossier_(fs::temp_directory_path() / ("zm-bench-grand-" + std::to_string(::getpid()) + "-" +
                                                std::to_string(a_venir) + "-" + std::to_string(finis)))
    {
        fs::remove_all(dossier_);
        store = std::make_unique<Storage>(dossier_ / "pinola.sqlite3", [] { return MAINTENANT; });
        store->importer(export_genere(a_venir, finis));
        moteur = std::make_unique<MoteurRappels>(*store, [] { return MAINTENANT; });
    }
    ~GrandStock() { fs::remove_all(dossier_); }

    // Builds a stock the first time its shape is asked for, then hands the same one to the later
    // benchmarks and repetitions. They share its contents, so a benchmark that changed rows would
    // alter the figures of those after it.
    static GrandStock& pour(const benchmark::State& etat)
    {
        static std::map<std::pair<int, int>, std::unique_ptr<GrandStock>> stocks;
        const std::pair cle{static_cast<int>(etat.range(0)), static_cast<int>(etat.range(1))};
        // A new key gives an empty pointer, which is what the test below looks for.
        auto& stock = stocks[cle];
        if (!stock)
            stock = std::make_unique<GrandStock>(cle.first, cle.second);
        return *stock;
    }

    std::unique_ptr<Storage> store;
    std::unique_ptr<MoteurRappels> moteur;

private:
    fs::path dossier_;
};

// Arguments: upcoming, done. Each shape against the same upcoming with 1,000 done.
void formes_du_grand_stock(benchmark::internal::Benchmark* b)
{
    constexpr std::pair<int, int> formes[] = {{1000, 1000}, {1000, 99000}, {50000, 1000}, {50000, 50000}};
    b->ArgNames({"a_venir", "finis"});
    for (const auto& [a_venir, finis] : formes)
        b->Args({a_venir, finis});
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Asks the store directly; set against the full tick below, it shows how much of the time is the
// query.
void BM_grand_stock_etat_du_tick(benchmark::State& etat)
{
    auto& stock = GrandStock::pour(etat);
    for (auto _ : etat)
        benchmark::DoNotOptimize(stock.store->etat_du_tick(MAINTENANT));
}
BENCHMARK(BM_grand_stock_etat_du_tick)->Apply(formes_du_grand_stock);

void BM_grand_stock_tick(benchmark::State& etat)
{
    auto& stock = GrandStock::pour(etat);
    for (auto _ : etat)
        benchmark::DoNotOptimize(stock.moteur->tick());
}
BENCHMARK(BM_grand_stock_tick)->Apply(formes_du_grand_stock);

void BM_grand_stock_visibles(benchmark::State& etat)
{
    auto& stock = GrandStock::pour(etat);
    for (auto _ : etat)
        benchmark::DoNotOptimize(stock.moteur->visibles());
}
BENCHMARK(BM_grand_stock_visibles)->Apply(formes_du_grand_stock);

// Into an empty store each time, as a first import on a new machine.
void BM_import_20000(benchmark::State& etat)
{
    // Five ringing reminders are added to the 20,000 finished ones, so 20,005 are imported.
    const auto document = export_genere(0, 20000);
    int tour = 0;
    for (auto _ : etat) {
        etat.PauseTiming();
        const auto dossier = fs::temp_directory_path() /
                             ("zm-bench-import-" + std::to_string(::getpid()) + "-" + std::to_string(tour++));
        // The counter starts again at 0 in each repetition, so the same path comes back.
        fs::remove_all(dossier);
        auto store = std::make_unique<Storage>(dossier / "pinola.sqlite3", [] { return MAINTENANT; });
        etat.ResumeTiming();
        benchmark::DoNotOptimize(store->importer(document));
        etat.PauseTiming();
        // The store is released before its directory is removed, and both happen with the clock
        // stopped.
        store.reset();
        fs::remove_all(dossier);
        etat.ResumeTiming();
    }
}
// Real time counts the waits on the disk, which processor time would leave out. One import per
// repetition makes the aggregates describe five separate imports.
BENCHMARK(BM_import_20000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
