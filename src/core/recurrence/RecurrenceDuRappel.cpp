/*
 * Brings a reminder's repetition rule into its stored form, or refuses it.
 */
#include "core/recurrence/RecurrenceDuRappel.h"

#include "core/errors/ValeurInvalide.h"
#include "core/record/Rappel.h"
#include "core/recurrence/RegleRecurrence.h"

namespace zeltra
{

ValeurInvalide repetition_sans_echeance()
{
    return ValeurInvalide("Un rappel répété doit avoir une échéance", {"err.recurrence_sans_echeance", {}});
}

void verifier_recurrence(Rappel& rappel)
{
    if (!rappel.recurrence)
        return;
    // Tested before the due time, so a server's reminder loses its rule without an error.
    if (!rappel.est_local()) {
        rappel.recurrence.reset();
        return;
    }
    const auto due = rappel.echeance();
    if (!due || rappel.est_memo())
        throw repetition_sans_echeance();
    // The text read back is in capitals and has its clock parts written in.
    rappel.recurrence = RegleRecurrence::lire(*rappel.recurrence, *due).texte();
}

} // namespace zeltra
