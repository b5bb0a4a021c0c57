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
    // Made whole from the current folder first: on Windows a path starting
    // with "/" is on the current drive, which not every layer below knows.
    const auto fichier = std::filesystem::absolute(chemin_);
    if (std::filesystem::is_directory(fichier))
        throw ErreurZeltra("export impossible : " + chemin_.string() + " est un dossier");
    try {
        c.store->exporter_fichier(fichier);
    } catch (const std::filesystem::filesystem_error& e) {
        throw ErreurZeltra("export impossible vers " + chemin_.string() + " : " + e.code().message());
    }
    c.sortie << "exporté : " << chemin_.string() << '\n';
    return 0;
}

} // namespace zeltra
