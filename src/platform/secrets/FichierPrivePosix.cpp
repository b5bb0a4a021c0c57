#include "platform/secrets/FichierPrive.h"

#include "core/fichiers/EcritureAtomique.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zeltra
{
namespace
{

namespace fs = std::filesystem;

[[noreturn]] void echec(const char* quoi, const fs::path& chemin, int code)
{
    throw fs::filesystem_error(quoi, chemin, std::error_code(code, std::generic_category()));
}

// Closes the descriptor and removes the temporary file unless the rename
// has taken it over.
class Temporaire
{
public:
    explicit Temporaire(fs::path chemin) : chemin_(std::move(chemin))
    {
        // The mode is given at creation, not set afterwards: there is no
        // moment when another user could open the file. O_EXCL refuses a
        // name someone placed there beforehand, link or not.
        fd_ = ::open(chemin_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0)
            echec("création impossible", chemin_, errno);
    }
    ~Temporaire()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!garde_) {
            std::error_code ignoree;
            fs::remove(chemin_, ignoree);
        }
    }
    Temporaire(const Temporaire&) = delete;
    Temporaire& operator=(const Temporaire&) = delete;

    void ecrire(std::string_view contenu)
    {
        while (!contenu.empty()) {
            const ssize_t ecrits = ::write(fd_, contenu.data(), contenu.size());
            if (ecrits < 0 && errno == EINTR)
                continue;
            if (ecrits <= 0)
                echec("écriture impossible", chemin_, ecrits < 0 ? errno : EIO);
            contenu.remove_prefix(static_cast<std::size_t>(ecrits));
        }
        // On disk before the rename, so a crash cannot leave an empty key
        // in place of the old one.
        if (::fsync(fd_) != 0)
            echec("écriture impossible", chemin_, errno);
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            echec("écriture impossible", chemin_, errno);
    }

    void remplacer(const fs::path& cible)
    {
        fs::rename(chemin_, cible);
        garde_ = true;
    }

private:
    fs::path chemin_;
    int fd_ = -1;
    bool garde_ = false;
};

} // namespace

void ecrire_fichier_prive(const fs::path& cible, std::string_view contenu)
{
    Temporaire temporaire(temporaire_pour(cible));
    temporaire.ecrire(contenu);
    temporaire.remplacer(cible);
}

} // namespace zeltra
