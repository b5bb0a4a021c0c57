#include "cli/LigneDeCommande.h"
#include "i18n/Traduction.h"
#include "platform/Allocateur.h"
#include "platform/Programme.h"

#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace
{

// A program started without a console may lack its output streams; printing
// must never fail, so they lead nowhere instead.
void garantir_flux()
{
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1)
            continue;
        const int nul = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nul >= 0 && nul != fd) {
            ::dup2(nul, fd);
            ::close(nul);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    zeltra::regler_allocateur();
    garantir_flux();
    if (const auto dossier = zeltra::dossier_programme())
        zeltra::lire_messages_installes(*dossier);
    return zeltra::LigneDeCommande{std::cout, std::cerr}.executer(argc, argv);
}
