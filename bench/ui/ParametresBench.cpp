// The settings window opened from nothing until its first paint, and opened
// again while on screen (only raised), drawn offscreen on a configuration
// and a HOME of its own.
#include "config/Config.h"
#include "platform/PlateformeLinux.h"
#include "support/BancsQt.h"
#include "ui/parametres/FenetreParametres.h"
#include "ui/parametres/OuvrirParametres.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

using namespace zeltra;

namespace
{

// Turns the event loop until the window has painted itself once.
class Peinture : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Paint)
            peinte = true;
        return false;
    }
    bool peinte = false;
};

struct Banc {
    Banc()
        : dossier(std::filesystem::temp_directory_path() / "zm-bench-parametres"),
          config(Config::charger(dossier / "config.json"))
    {
    }
    ~Banc()
    {
        delete parametres_ouverts();
        std::filesystem::remove_all(dossier);
    }

    ContexteParametres contexte()
    {
        return {config, plateforme, "\"/bin/true\" run", [] {}, [] {}};
    }

    FenetreParametres* ouvrir_jusqu_a_la_peinture()
    {
        Peinture peinture;
        FenetreParametres* fenetre = ouvrir_parametres(nullptr, contexte());
        fenetre->installEventFilter(&peinture);
        while (!peinture.peinte)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        fenetre->removeEventFilter(&peinture);
        return fenetre;
    }

    std::filesystem::path dossier;
    Config config;
    PlateformeLinux plateforme;
};

void BM_PremiereOuverture(benchmark::State& state)
{
    Banc banc;
    for (auto _ : state) {
        benchmark::DoNotOptimize(banc.ouvrir_jusqu_a_la_peinture());
        state.PauseTiming();
        delete parametres_ouverts();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PremiereOuverture)->Unit(benchmark::kMillisecond);

void BM_OuvertureDejaAffichee(benchmark::State& state)
{
    Banc banc;
    banc.ouvrir_jusqu_a_la_peinture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ouvrir_parametres(nullptr, banc.contexte()));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OuvertureDejaAffichee)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The window reads start at login and the secret store: a HOME of its own.
    const auto home = std::filesystem::temp_directory_path() / "zm-bench-parametres-home";
    std::filesystem::create_directories(home);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    const int resultat = zeltra::bench::executer_bancs_qt(argc, argv);
    std::filesystem::remove_all(home);
    return resultat;
}
