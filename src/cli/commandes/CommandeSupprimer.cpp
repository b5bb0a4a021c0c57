/*
 * Deletes a record through MoteurRappels rather than directly in the store, so that a synchronised
 * one also queues a delete for its source.
 */
#include "cli/commandes/CommandeSupprimer.h"

#include "cli/TexteConsole.h"
#include "core/engine/MoteurRappels.h"
#include "core/errors/RappelInconnu.h"
#include "core/texte/TexteUtf8.h"

namespace zeltra
{

CommandeSupprimer::CommandeSupprimer(CLI::App& parent)
    : Commande(parent, "supprimer", "efface définitivement un rappel")
{
    app().add_option("id", id_, "identifiant du rappel")->required();
}

int CommandeSupprimer::executer(Contexte& c) const
{
    MoteurRappels moteur{*c.store, c.horloge};
    try {
        // The engine returns the record as it was before deletion, so the message can still quote
        // its body.
        const auto r = moteur.supprimer(id_);
        c.sortie << affichable(r.id) << " supprimé — " << affichable(utf8::premiers_caracteres(r.body, 60)) << '\n';
        return 0;
    } catch (const RappelInconnu&) {
        c.sortie << "rappel inconnu : " << affichable(id_) << '\n';
        return 1;
    }
}

} // namespace zeltra
