// Plays one scenario of the alert sound, so that each test case gets a fresh
// process: libcanberra and libpulse keep state per process (the connection,
// their threads, the theme lookup cache), and "logged once per process" is
// the process's. What it does is told on standard output, line by line.
//   zeltra-memo-sonde-son chemin
//       the shipped sound's path, or nothing
//   zeltra-memo-sonde-son sonner <log folder> <rings> <hold ms>
//       the factory's sound rung that many times, each handed to the library
//       before the next; then held (playing) that long and destroyed
//   zeltra-memo-sonde-son absente <log folder>
//       two rings with a library that does not exist
//   zeltra-memo-sonde-son retour <log folder>
//       one ring for each line on standard input, each handed to the library
//       before the next line is read; destroyed at the input's end
//   zeltra-memo-sonde-son suspendu <log folder>
//       one ring, then destroyed once a line comes on standard input; then
//       ends once its input ends
#include "log/Journal.h"
#include "platform/son/CheminSonAlerte.h"
#include "platform/son/CreerSonnerie.h"
#include "platform/son/SonnerieCanberra.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;

void dire(const std::string& ligne)
{
    std::printf("%s\n", ligne.c_str());
    std::fflush(stdout);
}

// Whether libcanberra is in this process: the program never links it, and
// opens it on the first ring only.
std::string canberra()
{
    void* poignee = ::dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (poignee == nullptr)
        return "absente";
    ::dlclose(poignee);
    return "chargee";
}

// Rings `fois` times, each handed to the library before the next.
int sonner(zeltra::Sonnerie& sonnerie, zeltra::SonnerieCanberra& canberra_, int fois)
{
    for (int i = 0; i < fois; ++i) {
        sonnerie.sonner();
        dire("sonne");
        if (!canberra_.attendre_repos(60s)) {
            dire("occupe");
            return 4;
        }
        dire("repos");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string scenario = argc > 1 ? argv[1] : "";
    if (scenario == "chemin" && argc == 2) {
        if (const auto chemin = zeltra::chemin_son_alerte())
            dire(chemin->string());
        return 0;
    }
    if (argc < 3)
        return 2;
    zeltra::preparer_journal(argv[2]);

    if (scenario == "sonner" && argc == 5) {
        auto sonnerie = zeltra::creer_sonnerie();
        auto* canberra_ = dynamic_cast<zeltra::SonnerieCanberra*>(sonnerie.get());
        if (canberra_ == nullptr)
            return 3;
        dire("avant : " + canberra());
        if (const int statut = sonner(*sonnerie, *canberra_, std::stoi(argv[3])); statut != 0)
            return statut;
        dire("après : " + canberra());
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(argv[4])));
        sonnerie.reset();
        dire("detruite");
    } else if (scenario == "absente" && argc == 3) {
        zeltra::SonnerieCanberra sonnerie({.bibliotheque = "zm-absente"});
        if (const int statut = sonner(sonnerie, sonnerie, 2); statut != 0)
            return statut;
    } else if (scenario == "retour" && argc == 3) {
        zeltra::SonnerieCanberra sonnerie;
        for (std::string ligne; std::getline(std::cin, ligne);)
            if (const int statut = sonner(sonnerie, sonnerie, 1); statut != 0)
                return statut;
    } else if (scenario == "suspendu" && argc == 3) {
        std::string ligne;
        {
            zeltra::SonnerieCanberra sonnerie;
            sonnerie.sonner();
            dire("sonne");
            std::getline(std::cin, ligne);
        }
        dire("detruite");
        while (std::getline(std::cin, ligne)) {
        }
    } else {
        return 2;
    }
    zeltra::journal_processus().vider();
    return 0;
}
