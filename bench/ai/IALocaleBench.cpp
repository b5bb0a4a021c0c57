// The local runtime: a 1 GB model downloaded and verified from the loopback
// (speed, and the growth of resident memory, which streaming keeps flat),
// and the time from a start to a ready server against the stand-in server
// program's own time to readiness.
#include "ai/locale/IALocale.h"
#include "platform/Allocateur.h"
#include "platform/archives/EmpreinteSha256.h"
#include "platform/processus/ProcessusEnfant.h"
#include "support/IALocaleDeTest.h"
#include "support/RepertoireTemporaire.h"
#include "support/ServeurHttpFactice.h"

#include "support/MemoireProcessus.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

using namespace zeltra;
using zeltra::banc::remettre_le_pic;
using zeltra::banc::statut_ko;
using namespace std::chrono_literals;

namespace
{

const bool ALLOCATEUR_REGLE = (regler_allocateur(), true);

constexpr std::size_t GO = 1'000'000'000;

// The digest of the fake server's generated body: `n` times 'x'.
std::string empreinte_des_x(std::size_t n)
{
    auto calcul = EmpreinteSha256::creer();
    const std::string bloc(1 << 20, 'x');
    for (std::size_t fait = 0; fait < n; fait += bloc.size())
        calcul->ajouter(std::string_view(bloc).substr(0, std::min(bloc.size(), n - fait)));
    return calcul->terminer();
}

void modele_1go(benchmark::State& etat)
{
    ::setenv("no_proxy", "127.0.0.1", 1);
    test::RepertoireTemporaire dossier;
    test::ServeurHttpFactice serveur;
    serveur.repondre([](const test::ServeurHttpFactice::RequeteRecue&) {
        test::ServeurHttpFactice::Reponse r;
        r.octets_generes = GO;
        return r;
    });
    SourcesIALocale sources;
    sources.origine_modele = serveur.adresse();
    sources.empreinte_modele = empreinte_des_x(GO);
    const auto donnees = dossier / "donnees";
    // The engine is there: only the model comes.
    test::installer_faux_runtime(donnees);
    IALocale ia(donnees, sources, test::port_libre());
    double croissance_max_ko = 0;
    for (auto _ : etat) {
        std::filesystem::remove(ia.modele());
        const long avant = statut_ko("VmRSS");
        remettre_le_pic();
        ia.installer();
        croissance_max_ko = std::max(croissance_max_ko, static_cast<double>(statut_ko("VmHWM") - avant));
    }
    etat.SetBytesProcessed(static_cast<std::int64_t>(etat.iterations() * GO));
    etat.counters["croissance_rss_Mo"] = croissance_max_ko / 1024.0;
}
BENCHMARK(modele_1go)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

// The stand-in alone: from its start to the first "ok" of a probe every
// millisecond. What the runtime's start cannot beat.
void pret_du_serveur_seul(benchmark::State& etat)
{
    test::RepertoireTemporaire dossier;
    test::installer_faux_runtime(dossier / "donnees");
    IALocale ia(dossier / "donnees", {}, test::port_libre());
    for (auto _ : etat) {
        ProcessusEnfant enfant({ia.executable()->string(), "-m", ia.modele().string(), "--host", "127.0.0.1", "--port",
                                std::to_string(ia.port()), "-t", "2", "-c", "2048", "--log-disable"});
        while (!ia.en_marche())
            std::this_thread::sleep_for(1ms);
        etat.PauseTiming();
        enfant.terminer();
        enfant.attendre(5s);
        etat.ResumeTiming();
    }
}
BENCHMARK(pret_du_serveur_seul)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(5);

// The runtime's own start: install checks, the port probe, the child, the
// probes until ready.
void demarrer_jusqu_au_pret(benchmark::State& etat)
{
    test::RepertoireTemporaire dossier;
    test::installer_faux_runtime(dossier / "donnees");
    IALocale ia(dossier / "donnees", {}, test::port_libre());
    for (auto _ : etat) {
        if (!ia.demarrer())
            std::abort();
        etat.PauseTiming();
        ia.arreter();
        etat.ResumeTiming();
    }
}
BENCHMARK(demarrer_jusqu_au_pret)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(5);

} // namespace
