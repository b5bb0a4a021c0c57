#include "cli/commandes/CommandeNote.h"

#include "cli/Duree.h"
#include "core/engine/MoteurRappels.h"
#include "core/parser/Analyseur.h"

namespace zeltra
{

CommandeNote::CommandeNote(CLI::App& parent)
    : Commande(parent, "note", "crée un rappel : pinola note \"appeler Jean dans 10 min\"")
{
    app().add_option("texte", mots_, "texte du rappel")->required()->expected(1, -1);
    app().add_option("--dans", dans_, "délai : 2m, 90s, 1h");
    app().add_option("--niveau", niveau_, "niveau")->check(CLI::IsMember({"normal", "important", "urgent"}));
}

int CommandeNote::executer(Contexte& c) const
{
    std::string phrase;
    for (const auto& mot : mots_)
        phrase += (phrase.empty() ? "" : " ") + mot;
    const auto maintenant = c.horloge();
    const auto analyse = analyser(phrase, maintenant);
    const std::optional<Instant> due = dans_ ? std::optional<Instant>{maintenant + lire_duree(*dans_)} : analyse.due_at;
    MoteurRappels moteur{*c.store, c.horloge};
    const auto r = moteur.creer(analyse.body, {}, due, niveau_);
    c.sortie << r.id << "  " << r.kind << "  " << r.status << "  " << r.due_at.value_or("sans heure") << "  " << r.body
             << '\n';
    return 0;
}

} // namespace zeltra
