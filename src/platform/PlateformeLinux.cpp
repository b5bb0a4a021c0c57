#include "platform/PlateformeLinux.h"

#include "core/Produit.h"
#include "core/fichiers/EcritureAtomique.h"
#include "platform/CommentairesDemarrage.h"
#include "platform/ErreurPlateforme.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <vector>

namespace zeltra
{
namespace
{

namespace fs = std::filesystem;

// Name of the former product's autostart entry, removed by every switch.
constexpr std::string_view ENTREE_ANCIENNE = "zeltra-pinola.desktop";

// A variable counts only when it is set and not empty.
const char* variable(const char* nom)
{
    const char* valeur = std::getenv(nom);
    return valeur != nullptr && *valeur != '\0' ? valeur : nullptr;
}

fs::path dossier_personnel()
{
    if (const char* home = variable("HOME"))
        return home;
    // No HOME (a service started without one): the password database knows.
    long taille = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> tampon(taille > 0 ? static_cast<std::size_t>(taille) : 16384);
    passwd entree{};
    passwd* trouvee = nullptr;
    if (::getpwuid_r(::getuid(), &entree, tampon.data(), tampon.size(), &trouvee) == 0 && trouvee != nullptr &&
        trouvee->pw_dir != nullptr && *trouvee->pw_dir != '\0')
        return trouvee->pw_dir;
    throw ErreurPlateforme("dossier personnel introuvable : HOME n'est pas défini");
}

// $variable when it counts, else ~/defaut.
fs::path base_xdg(const char* nom, const char* defaut)
{
    if (const char* valeur = variable(nom))
        return valeur;
    return dossier_personnel() / defaut;
}

fs::path dossier_autostart()
{
    return base_xdg("XDG_CONFIG_HOME", ".config") / "autostart";
}

fs::path entree_actuelle()
{
    return dossier_autostart() / (std::string(ID_PRODUIT) + ".desktop");
}

// Removing what is not there is fine, including under a configuration base
// that is not a directory; any other failure reaches the caller, since an
// entry that stays must not be reported as switched off.
void supprimer_si_present(const fs::path& fichier)
{
    std::error_code erreur;
    fs::remove(fichier, erreur);
    if (erreur && erreur != std::errc::no_such_file_or_directory && erreur != std::errc::not_a_directory)
        throw fs::filesystem_error("suppression impossible", fichier, erreur);
}

// The entry is written once and read in whatever language the session
// later has: one comment per language, the desktop picks its own.
std::string lignes_commentaire()
{
    const auto commentaires = commentaires_demarrage();
    if (commentaires.empty())
        return "Comment=Votre mémo intelligent, toujours à portée de bureau\n";
    std::string lignes;
    for (const auto& [langue, texte] : commentaires) {
        // One line each, whatever a message file holds.
        std::string propre = texte;
        std::replace_if(
            propre.begin(), propre.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        lignes += (langue.empty() ? "Comment=" : "Comment[" + langue + "]=") + propre + "\n";
    }
    return lignes;
}

std::string contenu_entree(const std::string& commande)
{
    return std::string("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=") +
           NOM_PRODUIT + "\n" + lignes_commentaire() + "Exec=" + commande + "\n" + "Icon=" + ID_PRODUIT + "\n" +
           "Terminal=false\n"
           "Categories=Utility;\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace

fs::path PlateformeLinux::config_dir() const
{
    return base_xdg("XDG_CONFIG_HOME", ".config") / ID_PRODUIT;
}

fs::path PlateformeLinux::data_dir() const
{
    return base_xdg("XDG_DATA_HOME", ".local/share") / ID_PRODUIT;
}

fs::path PlateformeLinux::state_dir() const
{
    return base_xdg("XDG_STATE_HOME", ".local/state") / ID_PRODUIT;
}

bool PlateformeLinux::demarrage_auto_actif() const
{
    std::error_code ignoree;
    return fs::exists(entree_actuelle(), ignoree);
}

void PlateformeLinux::activer_demarrage_auto(bool actif, const std::string& commande) const
{
    if (actif && commande.find_first_of("\r\n") != std::string::npos)
        throw ErreurPlateforme("commande de lancement invalide : elle contient un saut de ligne");
    supprimer_si_present(dossier_autostart() / ENTREE_ANCIENNE);
    const fs::path entree = entree_actuelle();
    if (actif) {
        fs::create_directories(entree.parent_path());
        // The temporary name does not end in .desktop, so a session starting
        // meanwhile never reads a half-written entry.
        ecrire_atomiquement(entree, fs::path(entree) += ".tmp", contenu_entree(commande));
    } else {
        supprimer_si_present(entree);
    }
}

std::unique_ptr<Plateforme> plateforme()
{
    return std::make_unique<PlateformeLinux>();
}

std::string commande_lancement()
{
    std::string chemin = fs::read_symlink("/proc/self/exe").string();
    // After an upgrade replaced the running file, the kernel appends this
    // marker; the registered command must name the file now installed.
    constexpr std::string_view SUPPRIME = " (deleted)";
    if (chemin.ends_with(SUPPRIME) && !fs::exists(chemin))
        chemin.erase(chemin.size() - SUPPRIME.size());
    return '"' + chemin + "\" run";
}

} // namespace zeltra
