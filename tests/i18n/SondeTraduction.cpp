// Prints one message in one language, so a test can run the lookup from an
// installed layout: sonde <code> <key>.
#include "i18n/Traduction.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    zeltra::definir_langue(argv[1]);
    std::cout << zeltra::t(argv[2]);
    return 0;
}
