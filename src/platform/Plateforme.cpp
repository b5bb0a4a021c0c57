#include "platform/Plateforme.h"

#include "core/Produit.h"

#include <exception>
#include <string_view>
#include <system_error>

namespace zeltra
{
namespace
{

constexpr std::string_view ID_ACTUEL = ID_PRODUIT;
// Identifier of the former product, whose directories are taken over.
constexpr std::string_view ID_ANCIEN = "zeltra-pinola";

// The former product's directory beside `nouveau`; `nouveau` itself when its
// name does not carry the current identifier.
std::filesystem::path ancien_chemin(const std::filesystem::path& nouveau)
{
    std::string nom = nouveau.filename().string();
    const auto position = nom.find(ID_ACTUEL);
    if (position == std::string::npos)
        return nouveau;
    nom.replace(position, ID_ACTUEL.size(), ID_ANCIEN);
    return nouveau.parent_path() / nom;
}

} // namespace

std::filesystem::path Plateforme::log_dir() const
{
    return state_dir() / "logs";
}

void Plateforme::migrer_anciens_chemins() const
{
    namespace fs = std::filesystem;
    for (const fs::path& nouveau : {config_dir(), data_dir(), state_dir()}) {
        std::error_code erreur;
        // symlink_status: a dangling link still occupies the name.
        if (fs::exists(fs::symlink_status(nouveau, erreur)))
            continue;
        const fs::path ancien = ancien_chemin(nouveau);
        if (ancien == nouveau || !fs::is_directory(ancien, erreur))
            continue;
        // A whole move or nothing: a failed rename leaves the old directory
        // untouched and preparer creates the new one empty.
        fs::rename(ancien, nouveau, erreur);
    }
}

void Plateforme::preparer() const
{
    namespace fs = std::filesystem;
    migrer_anciens_chemins();
    for (const fs::path& dossier : {config_dir(), data_dir(), state_dir(), log_dir()}) {
        fs::create_directories(dossier);
        // Also tightens a directory that existed with a wider mode; systems
        // without such permissions report a failure, which is fine.
        std::error_code ignoree;
        fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::replace, ignoree);
    }
}

} // namespace zeltra
