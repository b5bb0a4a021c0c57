// The stop of a dictation with the command engine: from `terminer` to the
// text (recorder stopped, command run, recording deleted, memory handed
// back), next to the command's own time; and the resident size after ten
// dictations against the size after the first.
//
// The microphone is the ALSA `file` device of a private HOME reading a
// sentence spoken by espeak-ng; the command is `cat` of a fixed text file.
#include "platform/Allocateur.h"
#include "platform/processus/ProcessusEnfant.h"
#include "speech/capture/Enregistreur.h"
#include "speech/moteurs/DicteeCommande.h"
#include "speech/moteurs/SessionDictee.h"
#include "support/RepertoireTemporaire.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace zeltra;
using namespace std::chrono_literals;

namespace
{

// The same allocator settings as the program itself.
const bool ALLOCATEUR_REGLE = (regler_allocateur(), true);

constexpr auto ECOUTE = 300ms;

void lancer(std::vector<std::string> arguments)
{
    OptionsProcessus options;
    options.erreurs_capturees = true;
    ProcessusEnfant outil{std::move(arguments), options};
    if (!outil.attendre(30s) || outil.statut() != 0)
        throw std::runtime_error(outil.erreurs());
}

class Banc
{
public:
    Banc()
    {
        const auto home = dossier / "home";
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        const auto parole = dossier / "parole.wav";
        const auto brut = dossier / "parole.raw";
        lancer({"espeak-ng", "-v", "fr", "-w", parole.string(), "rendez-vous chez le dentiste demain à dix heures"});
        lancer({"sox", parole.string(), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", "-t", "raw",
                brut.string()});
        std::ofstream{home / ".asoundrc"} << "pcm.!default {\n  type file\n  slave.pcm \"null\"\n"
                                          << "  file \"/dev/null\"\n  infile \"" << brut.string() << "\"\n"
                                          << "  format \"raw\"\n}\n";
        std::ofstream{texte} << "rendez-vous chez le dentiste demain à 10h\n";
        lancer({"sox", parole.string(), "-r", "16000", "-c", "1", "-b", "16", "-e", "signed-integer", wav.string()});
    }

    test::RepertoireTemporaire dossier;
    std::filesystem::path texte = dossier / "texte.txt";
    std::filesystem::path wav = dossier / "fixe.wav";
    std::shared_ptr<DicteeCommande> moteur =
        std::make_shared<DicteeCommande>("cat " + citer_pour_le_shell(texte.string()) + " # {wav}");
};

Banc& banc()
{
    static Banc b;
    return b;
}

double mediane_ms(std::vector<double> durees)
{
    std::sort(durees.begin(), durees.end());
    return durees.empty() ? 0.0 : durees[durees.size() / 2];
}

double ms_depuis(std::chrono::steady_clock::time_point debut)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
}

long resident_ko()
{
    std::ifstream statm{"/proc/self/statm"};
    long taille = 0;
    long resident = 0;
    statm >> taille >> resident;
    return resident * ::sysconf(_SC_PAGESIZE) / 1024;
}

// Once the microphone has listened for 300 ms, the second click.
void BM_TerminerJusquAuTexte(benchmark::State& state)
{
    auto& b = banc();
    SessionDictee session{std::make_shared<Enregistreur>(), b.moteur, 5};
    std::vector<double> durees;
    for (auto _ : state) {
        state.PauseTiming();
        session.demarrer();
        std::this_thread::sleep_for(ECOUTE);
        state.ResumeTiming();
        const auto debut = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(session.terminer());
        durees.push_back(ms_depuis(debut));
    }
    state.counters["mediane_ms"] = mediane_ms(durees);
}
BENCHMARK(BM_TerminerJusquAuTexte)->Iterations(15)->Unit(benchmark::kMillisecond);

// The command alone on a fixed file: what the user's program costs.
void BM_CommandeSeule(benchmark::State& state)
{
    auto& b = banc();
    std::vector<double> durees;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(b.moteur->transcrire(b.wav));
        durees.push_back(ms_depuis(debut));
    }
    state.counters["mediane_ms"] = mediane_ms(durees);
}
BENCHMARK(BM_CommandeSeule)->Iterations(30)->Unit(benchmark::kMillisecond);

// Ten dictations in a row: the resident size should not creep up.
void BM_MemoireDixDictees(benchmark::State& state)
{
    auto& b = banc();
    SessionDictee session{std::make_shared<Enregistreur>(), b.moteur, 5};
    long apres_premiere = 0;
    long apres_dixieme = 0;
    for (auto _ : state) {
        for (int i = 1; i <= 10; ++i) {
            session.demarrer();
            std::this_thread::sleep_for(ECOUTE);
            benchmark::DoNotOptimize(session.terminer());
            if (i == 1)
                apres_premiere = resident_ko();
        }
        apres_dixieme = resident_ko();
    }
    state.counters["rss_1_ko"] = static_cast<double>(apres_premiere);
    state.counters["rss_10_ko"] = static_cast<double>(apres_dixieme);
    state.counters["croissance_ko"] = static_cast<double>(apres_dixieme - apres_premiere);
}
BENCHMARK(BM_MemoireDixDictees)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
