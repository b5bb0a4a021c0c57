// Plays a launch of the application against the single-instance lock of the
// state directory given as argument: reports another instance ("actif
// <pid>") and ends, or takes the lock ("pris") and holds it until its
// standard input closes. Its name holds the application's, as a real
// instance's command line does.
#include "platform/VerrouInstance.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    zeltra::VerrouInstance verrou(argv[1]);
    if (const auto autre = verrou.instance_active()) {
        std::printf("actif %lld\n", static_cast<long long>(*autre));
        return 0;
    }
    verrou.prendre();
    std::printf("pris\n");
    std::fflush(stdout);
    char octet = 0;
    while (::read(STDIN_FILENO, &octet, 1) > 0) {
    }
    return 0;
}
