// Prints the launch command of this very process. With the argument
// "remplacer", it first replaces its own file the way an upgrade does.
#include "platform/Plateforme.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "remplacer") == 0) {
        const auto soi = std::filesystem::read_symlink("/proc/self/exe");
        std::filesystem::remove(soi);
        std::ofstream(soi) << "nouvelle version\n";
    }
    std::cout << zeltra::commande_lancement();
    return 0;
}
