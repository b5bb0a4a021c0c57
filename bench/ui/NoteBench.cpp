// The note's once-a-second path (afficher with unchanged lists) and a full
// repaint, on 200 scheduled reminders, drawn offscreen on a shown note; and
// the refresh through the desktop channel on a store of 1,000 or 50,000
// upcoming reminders.
#include "channels/CanalBureau.h"
#include "core/engine/MoteurRappels.h"
#include "core/store/Storage.h"
#include "core/store/VeilleStockage.h"
#include "core/visibility/EtatPinola.h"
#include "support/BancsQt.h"
#include "ui/note/PinolaPrincipal.h"
#include "ui/positions/Positions.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace zeltra;

namespace
{

// The suffix changes only the body: two lists built with different suffixes carry the same ids in
// the same order, with other text.
std::vector<Rappel> a_venir(int n, const std::string& suffixe)
{
    std::vector<Rappel> rappels;
    // Starting an hour ahead keeps every reminder in the future during a run. With 200 of them,
    // the last is due 17 × 199 = 3383 minutes after the first.
    const auto depart = maintenant_utc() + std::chrono::hours{1};
    for (int i = 0; i < n; ++i) {
        ChampsRappel c;
        c.id = "loc_" + std::to_string(i);
        c.body = "Rappel numéro " + std::to_string(i) + " : appeler la banque au sujet de la carte" + suffixe;
        c.due_at = iso(depart + std::chrono::minutes{17 * i});
        c.status = "scheduled";
        rappels.emplace_back(c);
    }
    return rappels;
}

struct Banc {
    Banc()
        : dossier(std::filesystem::temp_directory_path() / "zm-bench-note"), positions(dossier / "positions.json"),
          note(std::make_unique<PinolaPrincipal>(nullptr, positions, TableCallbacks{}))
    {
        note->show();
        QCoreApplication::processEvents();
    }
    ~Banc()
    {
        // The note goes while its folder still exists; left to the member destructors, it would be
        // destroyed only after the removal.
        note.reset();
        std::filesystem::remove_all(dossier);
    }

    // What a repaint leaves for the event loop: deleting the old rows,
    // laying out and drawing the new ones.
    void vider_la_boucle()
    {
        // Deferred deletions are asked for by type because processEvents alone leaves them in the
        // queue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Members are built in this order: the positions need the folder, and the note needs the
    // positions.
    std::filesystem::path dossier;
    Positions positions;
    std::unique_ptr<PinolaPrincipal> note;
};

void BM_AfficherInchange(benchmark::State& state)
{
    Banc banc;
    const auto liste = a_venir(static_cast<int>(state.range(0)), "");
    banc.note->afficher_listes({}, liste, {});
    banc.vider_la_boucle();
    for (auto _ : state)
        banc.note->afficher_listes({}, liste, {});
}
BENCHMARK(BM_AfficherInchange)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RepeindreComplet(benchmark::State& state)
{
    Banc banc;
    const auto n = static_cast<int>(state.range(0));
    const std::vector<std::vector<Rappel>> listes{a_venir(n, ""), a_venir(n, ".")};
    std::size_t i = 0;
    for (auto _ : state) {
        banc.note->afficher_listes({}, listes[i++ % 2], {});
        banc.vider_la_boucle();
    }
}
BENCHMARK(BM_RepeindreComplet)->Arg(200)->Unit(benchmark::kMillisecond);

// The application's refresh through the desktop channel on a store file of
// `n` upcoming and `finis` done reminders, with the store's watch: the usual
// second, where nothing was committed, and a refresh after one reminder was
// written.
struct BancStock {
    explicit BancStock(int n, int finis = 1000)
    {
        auto lot = a_venir(n, "");
        for (int i = 0; i < finis; ++i) {
            ChampsRappel c;
            c.id = "loc_fini_" + std::to_string(i);
            c.body = "Rappel terminé " + std::to_string(i);
            c.due_at = iso(maintenant_utc() - std::chrono::minutes{10 * (i + 1)});
            c.status = "done";
            lot.emplace_back(c);
        }
        store.upsert_tous(lot);
    }
    Banc banc;
    std::filesystem::path chemin = banc.dossier / "pinola.sqlite3";
    Storage store{chemin};
    MoteurRappels moteur{store};
    VeilleStockage veille{store};
    EtatPinola etat;
    CanalBureau canal{*banc.note, etat, &moteur, &veille};
};

void BM_RafraichirSansChangement(benchmark::State& state)
{
    BancStock banc(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    banc.canal.notifier(banc.moteur.tick());
    banc.banc.vider_la_boucle();
    for (auto _ : state)
        banc.canal.notifier(banc.moteur.tick());
}
// Upcoming, done: years of done reminders must cost nothing here.
BENCHMARK(BM_RafraichirSansChangement)
    ->Args({1000, 1000})
    ->Args({1000, 99000})
    ->Args({50000, 1000})
    ->Unit(benchmark::kMicrosecond);

void BM_RafraichirApresEcriture(benchmark::State& state)
{
    BancStock banc(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    banc.canal.notifier(banc.moteur.tick());
    banc.banc.vider_la_boucle();
    auto rappel = *banc.store.get("loc_0");
    int i = 0;
    for (auto _ : state) {
        rappel.body = "Rappel modifié " + std::to_string(i++);
        banc.store.upsert(rappel);
        banc.canal.notifier(banc.moteur.tick());
        banc.banc.vider_la_boucle();
    }
}
BENCHMARK(BM_RafraichirApresEcriture)
    ->Args({1000, 1000})
    ->Args({1000, 99000})
    ->Args({50000, 1000})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zeltra::bench::executer_bancs_qt(argc, argv);
}
