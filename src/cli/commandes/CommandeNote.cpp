#include "cli/commandes/CommandeNote.h"

#include "cli/Duree.h"
#include "cli/TexteConsole.h"
#include "core/engine/MoteurRappels.h"
#include "core/errors/ValeurInvalide.h"
#include "core/parser/Analyseur.h"
#include "core/recurrence/RegleRecurrence.h"
#include "i18n/RegleEnMots.h"
#include "i18n/TexteEchec.h"

namespace zeltra
{

CommandeNote::CommandeNote(CLI::App& parent, Horloge horloge)
    : Commande(parent, "note", t("cli.aide.note")), horloge_(std::move(horloge))
{
    app().add_option("texte", mots_, t("cli.aide.texte"))->required()->expected(1, -1);
    // Read with the command line, so that a delay out of range is a usage
    // error found before anything is created.
    app().add_option_function<std::string>(
        "--dans",
        [this](const std::string& texte) {
            try {
                echeance_ = echeance_dans(texte, horloge_());
            } catch (const ValeurInvalide& e) {
                throw CLI::ValidationError("--dans", e.what());
            }
        },
        t("cli.aide.dans"));
    app()
        .add_option("--niveau", niveau_, t("cli.aide.niveau"))
        ->check(CLI::IsMember({"normal", "important", "urgent"}));
    // Checked here too, so that a bad rule is a usage error.
    app().add_option_function<std::string>(
        "--repete",
        [this](const std::string& texte) {
            try {
                RegleRecurrence::lire(texte, horloge_());
                repete_ = texte;
            } catch (const ValeurInvalide& e) {
                throw CLI::ValidationError("--repete", texte_pour_utilisateur(e));
            }
        },
        t("cli.aide.repete"));
}

int CommandeNote::executer(Contexte& c) const
{
    std::string phrase;
    for (const auto& mot : mots_)
        phrase += (phrase.empty() ? "" : " ") + mot;
    const auto maintenant = c.horloge();
    const auto analyse = analyser(phrase, maintenant);
    const auto due = echeance_ ? echeance_ : analyse.due_at;
    // The option's rule before the sentence's; a rule given alone starts now.
    const auto regle = repete_ ? repete_ : analyse.recurrence;
    MoteurRappels moteur{*c.store, c.horloge};
    const auto r = moteur.creer(analyse.body, {}, regle && !due ? maintenant : due, niveau_, regle);
    c.sortie << r.id << "  " << r.kind << "  " << r.status << "  " << r.due_at.value_or(t("cli.sans_heure")) << "  "
             << affichable(r.body);
    if (r.recurrence)
        c.sortie << "  ↻ " << regle_en_mots(*r.recurrence);
    c.sortie << '\n';
    return 0;
}

} // namespace zeltra
