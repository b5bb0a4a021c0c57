/*
 * Prints the publisher's address, then the product's for the language taken from the
 * configuration.
 */
#include "cli/commandes/CommandeLiens.h"

#include "branding/Marque.h"
#include "config/Config.h"
#include "i18n/LangueSysteme.h"
#include "i18n/Traduction.h"
#include "platform/Plateforme.h"

namespace zeltra
{

CommandeLiens::CommandeLiens(CLI::App& parent)
    : Commande(parent, "liens", t("cli.aide.liens", {{"editeur", PUBLISHER_NAME}}))
{
}

int CommandeLiens::executer(Contexte& c) const
{
    const auto config = Config::charger(c.plateforme.config_dir() / "config.json");
    const auto langue = config.get({"langue"}, "");
    const auto voulue = langue.is_string() ? langue.get<std::string>() : std::string{};
    // A "langue" that is missing, empty or not a string leaves the choice to the system's
    // language. The code returned here is both printed and used to pick the product's page.
    const auto code = definir_langue(voulue.empty() ? detecter_langue_systeme() : voulue);
    c.sortie << PUBLISHER_NAME << ": " << PUBLISHER_URL << '\n'
             << PRODUCT_NAME << " (" << code << "): " << url_produit(code) << '\n';
    return 0;
}

} // namespace zeltra
