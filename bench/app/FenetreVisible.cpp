// Starts a program and prints the microseconds until a window of it is
// mapped on the display, then stops it. It waits on the X server's events
// instead of polling, so it takes no processor time from the program it
// measures. The first top-level map after the launch is taken as the
// program's: meant for a private display with only a window manager on it.
// The program's own output goes nowhere; one that ends without a window
// ends the wait, with status 1.
// Usage: bench_fenetre_visible program [arguments...]
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* connexion = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connexion) != 0) {
        std::fprintf(stderr, "%s: no display\n", argv[0]);
        return 1;
    }
    const xcb_window_t racine = xcb_setup_roots_iterator(xcb_get_setup(connexion)).data->root;
    // Seen on the root: a window manager's frame, or an unmanaged window itself.
    const std::uint32_t masque = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so that no event of the launch is missed.
    std::free(xcb_request_check(connexion,
                                xcb_change_window_attributes_checked(connexion, racine, XCB_CW_EVENT_MASK, &masque)));

    const auto debut = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only the measure goes to the output.
        const int nul = ::open("/dev/null", O_WRONLY);
        ::dup2(nul, STDOUT_FILENO);
        ::dup2(nul, STDERR_FILENO);
        ::execvp(argv[1], argv + 1);
        ::_exit(127);
    }
    int statut = 1;
    bool fini = false;
    while (statut != 0 && !fini && xcb_connection_has_error(connexion) == 0) {
        while (xcb_generic_event_t* evenement = xcb_poll_for_event(connexion)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> garde(evenement, &std::free);
            if ((evenement->response_type & 0x7f) == XCB_MAP_NOTIFY && statut != 0) {
                const auto duree = std::chrono::steady_clock::now() - debut;
                std::printf("%lld\n", static_cast<long long>(
                                          std::chrono::duration_cast<std::chrono::microseconds>(duree).count()));
                statut = 0;
            }
        }
        // A program that ends without a window ends the wait too.
        fini = ::waitpid(pid, nullptr, WNOHANG) == pid;
        if (statut != 0 && !fini) {
            pollfd attente{xcb_get_file_descriptor(connexion), POLLIN, 0};
            ::poll(&attente, 1, 100);
        }
    }
    if (!fini) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    xcb_disconnect(connexion);
    return statut;
}
