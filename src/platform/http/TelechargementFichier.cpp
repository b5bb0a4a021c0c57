#include "platform/http/TelechargementFichier.h"

#include "platform/archives/EmpreinteSha256.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace zeltra
{
namespace
{

// The errno of the failed call when it set one, so the user reads the
// system's own words ("No space left on device").
[[noreturn]] void echec_fichier(const char* quoi, const std::filesystem::path& fichier)
{
    const int erreur = errno != 0 ? errno : EIO;
    throw std::system_error(erreur, std::generic_category(), std::string(quoi) + fichier.filename().string());
}

} // namespace

std::string telecharger_dans(const std::filesystem::path& chemin, const DemandeTelechargement& demande,
                             const SuiviTelechargement& suivi)
{
    const auto empreinte = EmpreinteSha256::creer();
    std::ofstream fichier;
    // Blocks go straight to the file: a refused write is seen with its errno
    // at the block that caused it.
    fichier.rdbuf()->pubsetbuf(nullptr, 0);
    errno = 0;
    fichier.open(chemin, std::ios::binary | std::ios::trunc);
    if (!fichier)
        echec_fichier("ouverture de ", chemin);

    std::uint64_t recus = 0;
    const auto recepteur = [&](std::string_view bloc, std::uint64_t total) {
        errno = 0;
        if (!fichier.write(bloc.data(), static_cast<std::streamsize>(bloc.size())))
            echec_fichier("écriture de ", chemin);
        empreinte->ajouter(bloc);
        recus += bloc.size();
        if (suivi.progression)
            suivi.progression(recus, total);
    };
    const auto annule = [&] { return suivi.annule && suivi.annule(); };
    telechargeur_par_defaut()(demande, recepteur, annule);
    errno = 0;
    fichier.close();
    if (!fichier)
        echec_fichier("écriture de ", chemin);
    return empreinte->terminer();
}

} // namespace zeltra
