#pragma once

#include "core/record/Temps.h"

namespace zeltra
{

// A date and time on the wall clock of the system's time zone.
struct DateHeureLocale {
    int annee = 1970;
    int mois = 1; // 1 to 12
    int jour = 1; // 1 to 31
    int heure = 0;
    int minute = 0;
    int seconde = 0;
};

// The local wall-clock reading of an instant.
DateHeureLocale en_heure_locale(Instant moment);

// The instant shown by a local wall-clock reading. Fields out of range carry
// over (day 32 is the first of the next month), and the summer-time rule in
// force on that date applies.
Instant depuis_heure_locale(const DateHeureLocale& locale);

// The instant a wall-clock reading names, for times that must ring at their
// clock whatever the summer-time rule: in an autumn hour that comes twice, its
// first instance; in a spring gap, as far after the gap's start as the reading
// is (02:30 in a gap from 02:00 to 03:00 is 03:30).
Instant instant_de_l_horloge(const DateHeureLocale& locale);

} // namespace zeltra
