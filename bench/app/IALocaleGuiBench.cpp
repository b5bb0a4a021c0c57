// The GUI thread while the application starts the local server: a timer
// firing every millisecond records the longest gap between two of its runs,
// from the start request until the stand-in server answers.
#include "ai/locale/IALocale.h"
#include "app/ServeurIALocale.h"
#include "config/Config.h"
#include "support/IALocaleDeTest.h"
#include "support/RepertoireTemporaire.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

using namespace zeltra;
using Horloge = std::chrono::steady_clock;

// Each turn starts from a new folder, port and server object, and keeps only its worst gap. The
// event loop runs on this thread, so whatever blocks it shows as a late timer.
int main(int argc, char** argv)
{
    ::setenv("no_proxy", "127.0.0.1", 1);
    QCoreApplication qt(argc, argv);
    // An odd number, so that the median is a real run: index 3 of 7 once sorted.
    constexpr int TOURS = 7;
    std::vector<double> pires_ms;
    for (int tour = 0; tour < TOURS; ++tour) {
        test::RepertoireTemporaire dossier;
        test::installer_faux_runtime(dossier / "donnees");
        // One port for the configuration, the server and the probe; the probe would wait without
        // end on another.
        const int port = test::port_libre();
        std::ofstream(dossier / "config.json")
            << R"({"ai": {"provider": "local", "base_url": "http://127.0.0.1:)" << port << R"(/v1"}})";
        const auto config = Config::charger(dossier / "config.json");
        ServeurIALocale serveur(dossier / "donnees", port);

        // Written by the probe's thread and read by the timer on the GUI thread, hence atomic.
        std::atomic<bool> pret{false};
        // The probing has its own thread, as its requests would otherwise add their own delay to
        // the loop being measured.
        std::thread sonde([&] {
            const IALocale ia(dossier / "donnees", {}, port);
            while (!ia.en_marche())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            pret = true;
        });
        double pire_ms = 0;
        auto precedent = Horloge::now();
        QTimer minuterie;
        minuterie.setTimerType(Qt::PreciseTimer);
        // The gap is kept whole, the timer's normal 1 ms included, so a loop that is never late
        // still shows about 1 ms.
        QObject::connect(&minuterie, &QTimer::timeout, [&] {
            const auto maintenant = Horloge::now();
            pire_ms = std::max(pire_ms, std::chrono::duration<double, std::milli>(maintenant - precedent).count());
            precedent = maintenant;
            if (pret)
                qt.quit();
        });
        minuterie.start(1);
        // Posted with no delay so that the start runs inside the event loop, as a GUI action
        // would. The call is also timed by itself, and the larger value wins.
        QTimer::singleShot(0, [&] {
            const auto debut = Horloge::now();
            serveur.demarrer_si_configure(config);
            pire_ms = std::max(pire_ms, std::chrono::duration<double, std::milli>(Horloge::now() - debut).count());
        });
        QCoreApplication::exec();
        // The loop quits only once the probe has seen the server answer, so this join hardly
        // waits. The server is stopped after it, never while the probe still needs it.
        sonde.join();
        serveur.arreter();
        pires_ms.push_back(pire_ms);
    }
    std::sort(pires_ms.begin(), pires_ms.end());
    std::printf(
        "longest GUI-thread stall while the local server starts, over %d starts: median %.2f ms, worst %.2f ms\n",
        TOURS, pires_ms[TOURS / 2], pires_ms.back());
    return 0;
}
