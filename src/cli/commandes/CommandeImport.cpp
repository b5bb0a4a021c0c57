#include "cli/commandes/CommandeImport.h"

#include "core/errors/ErreurZeltra.h"
#include "core/store/Storage.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace zeltra
{

CommandeImport::CommandeImport(CLI::App& parent) : Commande(parent, "import", "importe un export JSON")
{
    app().add_option("chemin", chemin_, "fichier JSON à lire")->required();
}

int CommandeImport::executer(Contexte& c) const
{
    const auto echec = [this](const std::string& raison) {
        return ErreurZeltra("import impossible de " + chemin_.string() + " : " + raison);
    };
    if (std::filesystem::is_directory(chemin_))
        throw echec("c'est un dossier");
    std::ifstream flux(chemin_, std::ios::binary);
    if (!flux)
        throw echec("fichier illisible");
    nlohmann::ordered_json document;
    try {
        // The parser refuses ill-formed UTF-8 inside strings as well as bad JSON.
        document = nlohmann::ordered_json::parse(flux);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own text may quote the offending bytes; the position is enough.
        throw echec("ce n'est pas un fichier JSON en UTF-8 (erreur à l'octet " + std::to_string(e.byte) + ")");
    }
    c.sortie << "importés : " << c.store->importer(document) << '\n';
    return 0;
}

} // namespace zeltra
