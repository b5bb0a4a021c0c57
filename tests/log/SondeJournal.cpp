// A small program that sets up the process's log in the folder given as its
// first argument, then plays the scenario named by the second.
#include "log/Journal.h"

#include <cstring>
#include <stdexcept>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    zeltra::preparer_journal(argv[1]);
    zeltra::preparer_journal(argv[1]);
    const std::string scenario = argv[2];
    if (scenario == "demarrage") {
        // UTF-8 said as such: Windows would read plain narrow text in its code page.
        zeltra::journal_demarrage({u8"/c/config", u8"/d/données", u8"/e/état", argv[1]});
    } else if (scenario == "executer_fil") {
        std::thread fil(zeltra::executer_fil, "travail", [] { throw std::runtime_error("le disque a disparu"); });
        fil.join();
        zeltra::journal().info("après");
    } else if (scenario == "fil") {
        std::thread fil([] {
            zeltra::executer_fil("ignore", [] {}); // names the thread
            throw std::logic_error("hors de tout garde");
        });
        fil.join();
    } else if (scenario == "principal") {
        throw std::runtime_error("au sommet");
    } else {
        return 2;
    }
    return 0;
}
