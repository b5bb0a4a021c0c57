#include "core/engine/Repetition.h"

#include "core/errors/ValeurInvalide.h"
#include "core/record/Rappel.h"
#include "core/recurrence/RegleRecurrence.h"

#include <optional>

namespace zeltra::repetition
{

namespace
{

struct Serie {
    RegleRecurrence regle;
    // The first occurrence not yet rung: the due time itself, or after a
    // snooze the one the rule was moved to.
    Instant prochaine;
    bool en_report;
};

std::optional<Serie> serie(Rappel& rappel)
{
    const auto due = rappel.echeance();
    if (!rappel.repete() || !due || !rappel.est_local())
        return std::nullopt;
    try {
        auto regle = RegleRecurrence::stockee(*rappel.recurrence);
        const auto prochaine = regle.premiere(*due);
        if (prochaine)
            return Serie{std::move(regle), *prochaine, *prochaine != *due};
    } catch (const ValeurInvalide&) {
    }
    rappel.recurrence.reset();
    return std::nullopt;
}

void placer(Rappel& rappel, const RegleRecurrence& regle, Instant ancre, Instant occurrence)
{
    rappel.recurrence = regle.depuis(ancre, occurrence).texte();
    rappel.due_at = iso(occurrence);
}

} // namespace

bool suivante_apres_fin(Rappel& rappel, Instant maintenant)
{
    auto s = serie(rappel);
    if (!s)
        return false;
    // Ringing or waiting, the occurrence at the due time is the one ended;
    // after a snooze, that one is over already.
    const auto suivante = s->en_report && s->prochaine > maintenant
                              ? s->prochaine
                              : s->regle.suivante(s->prochaine, std::max(maintenant, s->prochaine));
    if (!suivante) {
        rappel.recurrence.reset();
        return false;
    }
    placer(rappel, s->regle, s->prochaine, *suivante);
    rappel.status = "scheduled";
    rappel.missed = 0;
    rappel.hidden_until.reset();
    return true;
}

bool reporter(Rappel& rappel, Instant fin)
{
    auto s = serie(rappel);
    if (!s)
        return false;
    std::optional<Instant> suivante = s->prochaine;
    if (!s->en_report) {
        suivante = s->regle.suivante(s->prochaine, s->prochaine);
        if (!suivante) {
            // The last occurrence: snoozed as a one-off.
            rappel.recurrence.reset();
            return false;
        }
        rappel.recurrence = s->regle.depuis(s->prochaine, *suivante).texte();
    }
    rappel.missed = 0;
    if (fin < *suivante)
        return false;
    rappel.due_at = iso(*suivante);
    rappel.status = "scheduled";
    return true;
}

void rattraper(Rappel& rappel, Instant maintenant)
{
    auto s = serie(rappel);
    if (!s || s->prochaine > maintenant)
        return;
    const auto passees = s->regle.passees(s->prochaine, maintenant);
    // The snooze's end and the occurrence after it both passed: the
    // occurrence rings, counted with those before it.
    const int manquees = passees.nombre + (s->en_report ? 1 : 0);
    if (manquees == 0)
        return;
    const Instant derniere = passees.derniere.value_or(s->prochaine);
    placer(rappel, s->regle, s->prochaine, derniere);
    rappel.missed = passees.nombre + 1;
}

} // namespace zeltra::repetition
