/*
 * Points standard output and standard error at /dev/null when their descriptor is closed, leaving
 * open ones untouched.
 */
#include "cli/FluxStandard.h"

#include <fcntl.h>
#include <unistd.h>

#include <initializer_list>

namespace zeltra
{

void garantir_flux()
{
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        const int nul = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // open may return fd itself, and closing it then would undo the repair.
        if (nul >= 0 && nul != fd) {
            ::dup2(nul, fd);
            ::close(nul);
        }
    }
}

} // namespace zeltra
