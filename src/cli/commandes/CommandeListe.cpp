#include "cli/commandes/CommandeListe.h"

#include "cli/TexteConsole.h"
#include "core/store/Storage.h"

namespace zeltra
{

int CommandeListe::executer(Contexte& c) const
{
    c.store->parcourir([&c](const Rappel& r) {
        c.sortie << aligne_a_gauche(r.id, 32) << ' ' << aligne_a_gauche(r.kind, 8) << ' '
                 << aligne_a_gauche(r.status, 9) << ' ' << aligne_a_gauche(r.source, 9) << ' '
                 << aligne_a_gauche(r.due_at.value_or("-"), 20) << ' ' << premiers_caracteres(r.body, 60) << '\n';
    });
    return 0;
}

} // namespace zeltra
