// POSIX side of the command file. The lock is flock(2) on the file itself:
// advisory, but every reader and writer of this file goes through here. A
// rename-then-read scheme was rejected because a sender that opened the file
// just before the rename would write into the renamed copy after it was read.
#include "platform/FichierCommandes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zeltra
{
namespace
{

namespace fs = std::filesystem;

// Owns an open descriptor; closing it also drops the flock.
class Descripteur
{
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    ~Descripteur()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;

    int fd() const { return fd_; }
    bool valide() const { return fd_ >= 0; }
    // Closes now, reporting the error a delayed write may surface here.
    int fermer()
    {
        const int resultat = ::close(fd_);
        fd_ = -1;
        return resultat;
    }

private:
    int fd_;
};

bool verrouiller(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

[[noreturn]] void echec(const char* quoi, const fs::path& chemin)
{
    throw fs::filesystem_error(quoi, chemin, std::error_code(errno, std::generic_category()));
}

} // namespace

void FichierCommandes::envoyer(std::string_view mot) const
{
    Descripteur fichier(::open(chemin_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (!fichier.valide())
        echec("envoi de commande impossible", chemin_);
    if (!verrouiller(fichier.fd()))
        echec("verrou du fichier de commandes impossible", chemin_);
    std::string ligne(mot);
    ligne += '\n';
    std::size_t ecrit = 0;
    while (ecrit < ligne.size()) {
        const ssize_t n = ::write(fichier.fd(), ligne.data() + ecrit, ligne.size() - ecrit);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            echec("envoi de commande impossible", chemin_);
        }
        ecrit += static_cast<std::size_t>(n);
    }
    if (fichier.fermer() != 0)
        echec("envoi de commande impossible", chemin_);
}

std::vector<std::string> FichierCommandes::lire() const
{
    // Not created here: an absent file simply means no command yet.
    Descripteur fichier(::open(chemin_.c_str(), O_RDWR | O_CLOEXEC));
    if (!fichier.valide() || !verrouiller(fichier.fd()))
        return {};
    std::string texte;
    char tampon[4096];
    for (;;) {
        const ssize_t n = ::read(fichier.fd(), tampon, sizeof tampon);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        texte.append(tampon, static_cast<std::size_t>(n));
    }
    // Words are compared with the known command words, so bytes that are not
    // UTF-8 only make an unknown word; they never block the file.
    std::vector<std::string> resultat = mots(texte);
    if (resultat.empty())
        return {};
    // Words that could not be removed would run again next time: leave them
    // all for the next read instead.
    if (::ftruncate(fichier.fd(), 0) != 0)
        return {};
    return resultat;
}

} // namespace zeltra
