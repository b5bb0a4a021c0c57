#include "support/RepertoireTemporaire.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zeltra::test
{

RepertoireTemporaire::RepertoireTemporaire()
{
    // mkdtemp's way, which Windows lacks: a random name made only if it is
    // not there yet, its owner's alone.
    namespace fs = std::filesystem;
    const auto parent = fs::temp_directory_path();
    std::random_device graine;
    std::mt19937_64 hasard(graine());
    constexpr char SIGNES[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int essai = 0; essai < 100; ++essai) {
        std::string nom = "zm-test-";
        for (int i = 0; i < 10; ++i)
            nom += SIGNES[hasard() % (sizeof SIGNES - 1)];
        if (fs::create_directory(parent / nom)) {
            chemin_ = parent / nom;
            fs::permissions(chemin_, fs::perms::owner_all, fs::perm_options::replace);
            return;
        }
    }
    throw std::runtime_error("no temporary folder could be made in " + parent.string());
}

RepertoireTemporaire::~RepertoireTemporaire()
{
    std::error_code ignore;
    std::filesystem::remove_all(chemin_, ignore);
}

} // namespace zeltra::test
