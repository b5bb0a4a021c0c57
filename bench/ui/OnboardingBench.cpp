// The first-run assistant's screen change: Next clicked until the new screen
// is drawn, offscreen, on the four screens that have a next one.
#include "config/Config.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"
#include "support/BancsQt.h"
#include "ui/onboarding/Onboarding.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace zeltra;

namespace
{

// What a screen change leaves for the event loop: deleting the old screen,
// laying out the new one; then the whole window drawn.
void jusqu_au_dessin(QWidget& fenetre)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    fenetre.repaint();
}

void BM_EcranSuivant(benchmark::State& state)
{
    const auto dossier = std::filesystem::temp_directory_path() / "zm-bench-onboarding";
    auto config = Config::charger(dossier / "config.json");
    const auto plateforme = zeltra::plateforme();
    definir_langue("fr");
    {
        // Never finished, so neither the configuration nor start at login is written.
        Onboarding fenetre(nullptr, *plateforme, config, "zm run", {});
        auto* suivant = fenetre.findChild<QPushButton*>("onb_suivant");
        auto* precedent = fenetre.findChild<QPushButton*>("onb_precedent");
        jusqu_au_dessin(fenetre);
        for (auto _ : state) {
            if (fenetre.index() == Onboarding::NOMBRE_ECRANS - 1) {
                state.PauseTiming();
                while (fenetre.index() > 0)
                    precedent->click();
                jusqu_au_dessin(fenetre);
                state.ResumeTiming();
            }
            suivant->click();
            jusqu_au_dessin(fenetre);
        }
    }
    std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_EcranSuivant)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return zeltra::bench::executer_bancs_qt(argc, argv);
}
