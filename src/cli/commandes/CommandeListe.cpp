#include "cli/commandes/CommandeListe.h"

#include "cli/TexteConsole.h"
#include "core/store/Storage.h"
#include "core/texte/TexteUtf8.h"
#include "i18n/RegleEnMots.h"

namespace zeltra
{

int CommandeListe::executer(Contexte& c) const
{
    // Any free text may have come from a server; kind and status are among
    // known words, checked when the record is read.
    c.store->parcourir([&c](const Rappel& r) {
        c.sortie << aligne_a_gauche(affichable(r.id), 32) << ' ' << aligne_a_gauche(r.kind, 8) << ' '
                 << aligne_a_gauche(r.status, 9) << ' ' << aligne_a_gauche(affichable(r.source), 9) << ' '
                 << aligne_a_gauche(affichable(r.due_at.value_or("-")), 20) << ' '
                 << affichable(utf8::premiers_caracteres(r.body, 60));
        if (r.recurrence)
            c.sortie << "  ↻ " << regle_en_mots(*r.recurrence);
        c.sortie << '\n';
    });
    return 0;
}

} // namespace zeltra
