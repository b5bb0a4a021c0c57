#pragma once

#include "core/errors/ValeurInvalide.h"

namespace zeltra
{

class Rappel;

// The failure of a repetition asked for a reminder without a due time.
ValeurInvalide repetition_sans_echeance();

// Checks a reminder's repetition rule against its due time, where a rule
// comes from outside (an import, the command line), and keeps it in the form
// stored. Throws ValeurInvalide for a bad rule or a rule without a due time;
// a reminder of a server never repeats, so its rule is dropped.
void verifier_recurrence(Rappel& rappel);

} // namespace zeltra
