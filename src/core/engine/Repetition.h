#pragma once

#include "core/record/Temps.h"

namespace zeltra
{

class Rappel;

// What the engine does to a repeating reminder. Its rule is anchored at its
// due time, which is either the occurrence to ring next or, while a ring is
// snoozed, the snooze's end, the rule then already past the occurrence that
// rang. A rule that can no longer be read (a store edited by hand) makes the
// reminder a one-off, so none of these can stop the engine.
namespace repetition
{

// Done: moves the reminder to the first occurrence after now and returns
// true; false once the series has ended (it ends as a one-off would).
bool suivante_apres_fin(Rappel& rappel, Instant maintenant);

// A snooze until `fin` of the occurrence ringing moves the rule past it.
// When the next occurrence comes first it wins: the reminder waits for it
// and true is returned; otherwise the caller snoozes it.
bool reporter(Rappel& rappel, Instant fin);

// Due and about to ring: when later occurrences passed too (the machine was
// off), it rings once for the latest and counts them all in `missed`.
void rattraper(Rappel& rappel, Instant maintenant);

} // namespace repetition

} // namespace zeltra
