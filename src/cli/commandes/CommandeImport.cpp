#include "cli/commandes/CommandeImport.h"

#include "core/errors/ErreurZeltra.h"
#include "core/store/Storage.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace zeltra
{

CommandeImport::CommandeImport(CLI::App& parent) : Commande(parent, "import", t("cli.aide.import"))
{
    app().add_option("chemin", chemin_, t("cli.aide.import_chemin"))->required();
}

int CommandeImport::executer(Contexte& c) const
{
    const auto echec = [this](const std::string& raison) {
        return ErreurZeltra(t("cli.err.import", {{"chemin", chemin_.string()}, {"raison", raison}}));
    };
    if (std::filesystem::is_directory(chemin_))
        throw echec(t("cli.err.import_dossier"));
    std::ifstream flux(chemin_, std::ios::binary);
    if (!flux)
        throw echec(t("cli.err.import_illisible"));
    nlohmann::ordered_json document;
    try {
        // The parser refuses ill-formed UTF-8 inside strings as well as bad JSON.
        document = nlohmann::ordered_json::parse(flux);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own text may quote the offending bytes; the position is enough.
        throw echec(t("cli.err.import_json", {{"octet", e.byte}}));
    }
    c.sortie << t("cli.importes", {{"n", c.store->importer(document)}}) << '\n';
    return 0;
}

} // namespace zeltra
