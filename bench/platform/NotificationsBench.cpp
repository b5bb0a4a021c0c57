// The GUI thread while the notification server takes 2 s to answer every
// call: a timer due every millisecond records its longest lateness while
// notifications are shown, shown again and withdrawn, from the first ring
// (which opens the bus connection) until the last answer is in. Each
// repetition starts a bus and a server of its own.
#include "platform/notifications/CreerNotifications.h"
#include "support/DemonNotificationsDeTest.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace zeltra;
using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

namespace
{

Avis avis(const std::string& cle)
{
    return {cle, "Rappel " + cle, "15:00", false, true, "Terminer", "Reporter"};
}

void retard_pendant_un_serveur_lent(benchmark::State& etat)
{
    test::DemonNotificationsDeTest demon(test::DemonNotificationsDeTest::factice({"actions", "body"}, 2000ms));
    demon.exporter_adresse();
    double pire_ms = 0;
    for (auto _ : etat) {
        auto bureau = creer_notifications({}, {});
        auto precedent = Horloge::now();
        QTimer minuterie;
        minuterie.setTimerType(Qt::PreciseTimer);
        QObject::connect(&minuterie, &QTimer::timeout, [&] {
            const auto maintenant = Horloge::now();
            pire_ms =
                std::max(pire_ms, std::chrono::duration<double, std::milli>(maintenant - precedent).count() - 1.0);
            precedent = maintenant;
        });
        minuterie.start(1);
        // Two rings before the capabilities are known; then, while those
        // two wait for their ids, a third shown and withdrawn at once and
        // the first shown again; then the rest withdrawn once answered.
        QTimer::singleShot(10, [&] {
            bureau->montrer(avis("a"));
            bureau->montrer(avis("b"));
        });
        QTimer::singleShot(2500, [&] {
            bureau->montrer(avis("c"));
            bureau->fermer("c");
            bureau->montrer(avis("a"));
        });
        QTimer::singleShot(4500, [&] { bureau->fermer("b"); });
        QTimer::singleShot(6500, [&] { bureau->fermer("a"); });
        QTimer::singleShot(7000, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
    }
    etat.counters["retard_max_ms"] = pire_ms;
    // What the server received, so that a run where nothing happened shows.
    etat.counters["notify"] = static_cast<double>(demon.notifications().size());
    etat.counters["fermetures"] = static_cast<double>(demon.fermetures().size());
}
BENCHMARK(retard_pendant_un_serveur_lent)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
