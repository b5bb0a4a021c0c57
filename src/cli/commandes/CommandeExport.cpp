/*
 * Passes the path given on the command line to the store's JSON export and turns a file system
 * failure into an ErreurZeltra that names the path.
 */
#include "cli/commandes/CommandeExport.h"

#include "core/errors/ErreurZeltra.h"
#include "core/store/Storage.h"

namespace zeltra
{

CommandeExport::CommandeExport(CLI::App& parent) : Commande(parent, "export", "exporte les rappels en JSON")
{
    app().add_option("chemin", chemin_, "fichier JSON à écrire")->required();
}

int CommandeExport::executer(Contexte& c) const
{
    if (std::filesystem::is_directory(chemin_))
        throw ErreurZeltra("export impossible : " + chemin_.string() + " est un dossier");
    try {
        c.store->exporter_fichier(chemin_);
    } catch (const std::filesystem::filesystem_error& e) {
        // Only the system's reason is kept, because what() may repeat the path already in the
        // message.
        throw ErreurZeltra("export impossible vers " + chemin_.string() + " : " + e.code().message());
    }
    c.sortie << "exporté : " << chemin_.string() << '\n';
    return 0;
}

} // namespace zeltra
