/*
 * Applies on or off through the platform, then prints the state; the word etat skips the change.
 * Other words are refused while parsing.
 */
#include "cli/commandes/CommandeAutostart.h"

#include "platform/Plateforme.h"

namespace zeltra
{

CommandeAutostart::CommandeAutostart(CLI::App& parent) : Commande(parent, "autostart", t("cli.aide.autostart"))
{
    app().add_option("etat", etat_, t("cli.aide.etat"))->required()->check(CLI::IsMember({"on", "off", "etat"}));
}

int CommandeAutostart::executer(Contexte& c) const
{
    if (etat_ != "etat")
        c.plateforme.activer_demarrage_auto(etat_ == "on", commande_lancement());
    // Read back after the change, so the line shows the platform's answer, not the word typed.
    const bool actif = c.plateforme.demarrage_auto_actif();
    c.sortie << t("cli.autostart", {{"etat", t(actif ? "cli.autostart_active" : "cli.autostart_desactive")}}) << '\n';
    return 0;
}

} // namespace zeltra
