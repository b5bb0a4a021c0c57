#include "core/Produit.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "version") == 0) {
        std::cout << zeltra::NOM_PRODUIT << ' ' << zeltra::VERSION << '\n';
        return 0;
    }
    std::cerr << "usage: " << zeltra::ID_PRODUIT << " version\n";
    return 2;
}
