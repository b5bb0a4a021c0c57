/*
 * Deletes the record through the engine and confirms with its id and the first 60 characters of
 * its text, both escaped for the terminal.
 */
#include "cli/commandes/CommandeSupprimer.h"

#include "cli/TexteConsole.h"
#include "core/engine/MoteurRappels.h"
#include "core/errors/RappelInconnu.h"
#include "core/texte/TexteUtf8.h"

namespace zeltra
{

CommandeSupprimer::CommandeSupprimer(CLI::App& parent) : Commande(parent, "supprimer", t("cli.aide.supprimer"))
{
    app().add_option("id", id_, t("cli.aide.id"))->required();
}

int CommandeSupprimer::executer(Contexte& c) const
{
    MoteurRappels moteur{*c.store, c.horloge};
    try {
        const auto r = moteur.supprimer(id_);
        c.sortie << t("cli.supprime",
                      {{"id", affichable(r.id)}, {"texte", affichable(utf8::premiers_caracteres(r.body, 60))}})
                 << '\n';
        return 0;
    } catch (const RappelInconnu&) {
        // An unknown id is an ordinary answer: it goes to the normal output, with status 1.
        c.sortie << t("cli.inconnu", {{"id", affichable(id_)}}) << '\n';
        return 1;
    }
}

} // namespace zeltra
