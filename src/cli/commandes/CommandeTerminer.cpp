/*
 * Marks the record done through the engine, then prints its id and the status it now has, with the
 * next due time for a repeating one.
 */
#include "cli/commandes/CommandeTerminer.h"

#include "cli/TexteConsole.h"
#include "core/engine/MoteurRappels.h"
#include "core/errors/RappelInconnu.h"

namespace zeltra
{

CommandeTerminer::CommandeTerminer(CLI::App& parent) : Commande(parent, "terminer", t("cli.aide.terminer"))
{
    app().add_option("id", id_, t("cli.aide.id"))->required();
}

int CommandeTerminer::executer(Contexte& c) const
{
    MoteurRappels moteur{*c.store, c.horloge};
    try {
        const auto r = moteur.terminer(id_);
        c.sortie << affichable(r.id) << " → " << r.status;
        // A series goes on: when it rings next.
        if (r.repete() && r.due_at)
            c.sortie << "  " << *r.due_at;
        c.sortie << '\n';
        return 0;
    } catch (const RappelInconnu&) {
        // Caught here so that the id typed is shown, escaped; the status is 1, as for supprimer.
        c.sortie << t("cli.inconnu", {{"id", affichable(id_)}}) << '\n';
        return 1;
    }
}

} // namespace zeltra
