/*
 * Exports the store to the given path and turns file system failures into a translated error that
 * LigneDeCommande prints with status 1.
 */
#include "cli/commandes/CommandeExport.h"

#include "core/errors/ErreurZeltra.h"
#include "core/store/Storage.h"

namespace zeltra
{

CommandeExport::CommandeExport(CLI::App& parent) : Commande(parent, "export", t("cli.aide.export"))
{
    app().add_option("chemin", chemin_, t("cli.aide.export_chemin"))->required();
}

int CommandeExport::executer(Contexte& c) const
{
    // Tested first to give a directory its own message.
    if (std::filesystem::is_directory(chemin_))
        throw ErreurZeltra(t("cli.err.export_dossier", {{"chemin", chemin_.string()}}));
    try {
        c.store->exporter_fichier(chemin_);
    } catch (const std::filesystem::filesystem_error& e) {
        // Only the system's reason is kept, as the path is already in the message.
        throw ErreurZeltra(t("cli.err.export", {{"chemin", chemin_.string()}, {"raison", e.code().message()}}));
    }
    c.sortie << t("cli.exporte", {{"chemin", chemin_.string()}}) << '\n';
    return 0;
}

} // namespace zeltra
