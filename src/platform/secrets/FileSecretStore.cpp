#include "platform/secrets/FileSecretStore.h"

#include "core/fichiers/DossierPrive.h"
#include "platform/secrets/ErreurSecret.h"
#include "platform/secrets/FichierPrive.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace zeltra
{
namespace
{

namespace fs = std::filesystem;

// A name is used as the file name itself: it must stay one plain name
// inside the folder, on every system.
bool nom_valide(std::string_view nom)
{
    return !nom.empty() && nom != "." && nom != ".." && nom.find_first_of(std::string_view("/\\:\0", 4)) == nom.npos;
}

[[noreturn]] void refuser(std::string_view action, const std::string& nom, const fs::filesystem_error& e)
{
    throw ErreurSecret("secret « " + nom + " » impossible à " + std::string(action) + " : " + e.code().message() +
                       " (" + e.path1().string() + ")");
}

} // namespace

FileSecretStore::FileSecretStore(const fs::path& config_dir) : dossier_(config_dir / "secrets") {}

std::string FileSecretStore::description() const
{
    return "fichiers protégés (repli, moins sûr qu'un coffre système)";
}

fs::path FileSecretStore::fichier(const std::string& nom) const
{
    if (!nom_valide(nom))
        throw ErreurSecret("nom de secret invalide : « " + nom + " »");
    return dossier_ / nom;
}

std::optional<std::string> FileSecretStore::lire(const std::string& nom) const
{
    if (!nom_valide(nom))
        return std::nullopt;
    const fs::path chemin = dossier_ / nom;
    std::error_code erreur;
    if (!fs::is_regular_file(chemin, erreur))
        return std::nullopt;
    std::ifstream flux(chemin, std::ios::binary);
    if (!flux)
        return std::nullopt;
    const std::string texte(std::istreambuf_iterator<char>(flux), {});
    const std::string_view cle = nettoyer(texte);
    if (cle.empty())
        return std::nullopt;
    return std::string(cle);
}

void FileSecretStore::enregistrer(const std::string& nom, const std::string& texte) const
{
    const fs::path cible = fichier(nom);
    try {
        creer_dossier_prive(dossier_);
        // Takes from a folder made earlier what others could do in it, and
        // gives its owner nothing: a folder the user made read-only stays
        // so. Systems without such permissions report a failure, which is
        // fine.
        std::error_code ignoree;
        fs::permissions(dossier_, fs::perms::group_all | fs::perms::others_all, fs::perm_options::remove, ignoree);
        ecrire_fichier_prive(cible, texte);
        fs::permissions(cible, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ignoree);
    } catch (const fs::filesystem_error& e) {
        refuser("enregistrer", nom, e);
    }
}

void FileSecretStore::effacer(const std::string& nom) const
{
    const fs::path cible = fichier(nom);
    std::error_code erreur;
    fs::remove(cible, erreur);
    // No folder or no file: nothing was stored, which is what was asked.
    if (erreur && erreur != std::errc::no_such_file_or_directory && erreur != std::errc::not_a_directory)
        refuser("effacer", nom, fs::filesystem_error("suppression impossible", cible, erreur));
}

} // namespace zeltra
