#pragma once

namespace zeltra
{

class Rappel;

// Checks a reminder's repetition rule against its due time, where a rule
// comes from outside (an import, the command line), and keeps it in the form
// stored. Throws ValeurInvalide for a bad rule or a rule without a due time;
// a reminder of a server never repeats, so its rule is dropped.
void verifier_recurrence(Rappel& rappel);

} // namespace zeltra
