// Prints one message in one language, so a test can run the lookup from an
// installed layout: sonde <code> <key>. It hands in its folder as the
// program's start-up does; the test always starts it by its full path.
#include "i18n/Traduction.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    zeltra::lire_messages_installes(std::filesystem::absolute(argv[0]).parent_path());
    zeltra::definir_langue(argv[1]);
    std::cout << zeltra::t(argv[2]);
    return 0;
}
