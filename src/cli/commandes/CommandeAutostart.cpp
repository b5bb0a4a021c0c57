/*
 * Declares a required argument that parsing limits to on, off or etat, then applies the change, if
 * one was asked for, and prints the state.
 */
#include "cli/commandes/CommandeAutostart.h"

#include "platform/Plateforme.h"

namespace zeltra
{

CommandeAutostart::CommandeAutostart(CLI::App& parent) : Commande(parent, "autostart", "démarrage automatique")
{
    app().add_option("etat", etat_, "on, off ou etat")->required()->check(CLI::IsMember({"on", "off", "etat"}));
}

int CommandeAutostart::executer(Contexte& c) const
{
    if (etat_ != "etat")
        c.plateforme.activer_demarrage_auto(etat_ == "on", commande_lancement());
    // Read back from the platform after the change, not deduced from the argument.
    c.sortie << "démarrage automatique : " << (c.plateforme.demarrage_auto_actif() ? "activé" : "désactivé") << '\n';
    return 0;
}

} // namespace zeltra
