// The retry rules, the same on every system; what counts as a passing error
// is the system's own file's business.
#include "platform/fichiers/FichiersRobustes.h"

#include "log/Journal.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zeltra
{
namespace
{

namespace fs = std::filesystem;

void patienter(double delai_s)
{
    // A zero or negative delay retries at once.
    if (delai_s > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(delai_s));
}

} // namespace

fs::path fichier_temporaire(std::string_view prefixe, std::string_view suffixe, const std::optional<fs::path>& dossier)
{
    // The system's temporary folder is looked up only when no folder is given; that lookup can
    // itself throw filesystem_error.
    return fichiers_systeme::creer_exclusif(dossier ? *dossier : fs::temp_directory_path(), prefixe, suffixe);
}

bool supprimer(const fs::path& chemin, int essais, double delai_s) noexcept
{
    try {
        const std::string description = "suppression de " + fichiers_systeme::nom_fichier(chemin);
        // Zero or a negative count still gives one attempt. The loop has no bound of its own and
        // stops on equality with this count, so it must be at least 1.
        essais = std::max(essais, 1);
        for (int essai = 1;; ++essai) {
            const std::error_code erreur = fichiers_systeme::retirer(chemin);
            // A file already gone counts as success, whether it never existed or something else
            // removed it between two attempts.
            if (!erreur || fichiers_systeme::fichier_absent(erreur))
                return true;
            // Waiting cannot cure these errors: on Linux a folder gives EISDIR and ends here at
            // the first attempt.
            if (!fichiers_systeme::erreur_passagere(erreur)) {
                journal(JOURNAL_FICHIERS).warn("{} : {}", description, erreur.message());
                return false;
            }
            // Checked before waiting, so the last failure returns without a pause: 10 attempts at
            // 0.5 s wait 9 times, 4.5 s in all.
            if (essai == essais) {
                journal(JOURNAL_FICHIERS)
                    .warn("{} : abandon après {} essais ({})", description, essais, erreur.message());
                return false;
            }
            patienter(delai_s);
        }
    } catch (...) {
        // Out of memory while building a line: the caller's failure matters more.
        return false;
    }
}

fs::path renommer(const fs::path& source, const fs::path& destination, int essais, double delai_s)
{
    // At least one attempt must run, or the code after the loop would throw with an empty error.
    essais = std::max(essais, 1);
    // Declared outside the loop because the last attempt's error is logged and thrown after it.
    std::error_code erreur;
    for (int essai = 1; essai <= essais; ++essai) {
        erreur = fichiers_systeme::deplacer(source, destination);
        if (!erreur)
            return destination;
        if (!fichiers_systeme::erreur_passagere(erreur))
            throw fs::filesystem_error("renommage de " + fichiers_systeme::nom_fichier(source), source, destination,
                                       erreur);
        patienter(delai_s);
    }
    // Reached only when every attempt met a passing error; success and permanent errors have
    // already left the loop.
    journal(JOURNAL_FICHIERS)
        .warn("renommage de {} : abandon après {} essais ({})", fichiers_systeme::nom_fichier(source), essais,
              erreur.message());
    throw fs::filesystem_error("renommage de " + fichiers_systeme::nom_fichier(source), source, destination, erreur);
}

} // namespace zeltra
