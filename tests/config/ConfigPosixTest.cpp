// Saves that fail the POSIX way: a full disk, a folder its user cannot write.
#include "config/SauvegardeRatee.h"

#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using zeltra::test::lire_fichier;
using zeltra::test::SauvegardeRatee;

TEST_F(SauvegardeRatee, DisquePlein)
{
    fs::create_symlink("/dev/full", temporaire_);
    verifier_echec();
    EXPECT_FALSE(fs::exists(fs::symlink_status(temporaire_)));
}

TEST_F(SauvegardeRatee, DossierEnLectureSeule)
{
    // Root writes anywhere: the save then runs in a child that gave its
    // rights up to an ordinary user owning the directory.
    constexpr uid_t ORDINAIRE = 65534;
    const bool root = ::geteuid() == 0;
    if (root) {
        for (const auto& chemin : {tmp_.chemin(), chemin_})
            ASSERT_EQ(::chown(chemin.c_str(), ORDINAIRE, ORDINAIRE), 0);
    }
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (root && (::setgid(ORDINAIRE) != 0 || ::setuid(ORDINAIRE) != 0))
            ::_exit(2);
        fs::permissions(tmp_.chemin(), fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
        bool echec = false;
        try {
            config_.sauver();
        } catch (const fs::filesystem_error&) {
            echec = true;
        }
        fs::permissions(tmp_.chemin(), fs::perms::owner_all, fs::perm_options::replace);
        ::_exit(echec ? 0 : 1);
    }
    int statut = 0;
    ASSERT_EQ(::waitpid(pid, &statut, 0), pid);
    ASSERT_TRUE(WIFEXITED(statut));
    EXPECT_EQ(WEXITSTATUS(statut), 0) << "1: the save did not fail, 2: could not drop root";
    EXPECT_EQ(lire_fichier(chemin_), R"({"langue": "fr"})");
    EXPECT_FALSE(fs::exists(temporaire_));
}

} // namespace
