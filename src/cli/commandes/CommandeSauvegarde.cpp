#include "cli/commandes/CommandeSauvegarde.h"

#include "core/store/Storage.h"
#include "platform/Plateforme.h"

#include <array>
#include <ctime>

namespace zeltra
{

int CommandeSauvegarde::executer(Contexte& c) const
{
    const std::time_t secondes = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(c.horloge()));
    std::tm local{};
    ::localtime_r(&secondes, &local);
    std::array<char, 32> nom{};
    std::strftime(nom.data(), nom.size(), "pinola-%Y%m%d-%H%M%S.sqlite3", &local);
    const auto copie = c.store->sauvegarder(c.plateforme.data_dir() / "backups" / nom.data());
    c.sortie << "sauvegarde : " << copie.string() << '\n';
    return 0;
}

} // namespace zeltra
