// Plays a launch of the application against the single-instance lock of the
// state directory given first: reports another instance ("actif <pid>") and
// ends, or takes the lock ("pris") and holds it until its standard input
// closes or, given a second argument, until that file exists. Its name holds
// the application's, as a real instance's command line does.
#include "platform/VerrouInstance.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
        return 2;
    zeltra::VerrouInstance verrou(argv[1]);
    if (const auto autre = verrou.instance_active()) {
        std::printf("actif %lld\n", static_cast<long long>(*autre));
        return 0;
    }
    verrou.prendre();
    std::printf("pris\n");
    std::fflush(stdout);
    if (argc == 3) {
        while (!std::filesystem::exists(argv[2]))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } else {
        while (std::getchar() != EOF) {
        }
    }
    return 0;
}
