#pragma once

#include "core/parser/DateNommee.h"
#include "core/parser/Motifs.h"
#include "core/parser/Possibles.h"
#include "core/record/Temps.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

// The repetition a sentence says, read from its words: its rule but the
// clock time, which the sentence gives apart.
struct Repetition {
    std::string frequence; // DAILY, WEEKLY, MONTHLY, YEARLY
    int intervalle = 1;
    // BYDAY: the weekdays said, Monday as bit 0; with a rank (1 to 4, -1 for
    // the last), that weekday's rank in the month.
    unsigned jours = 0;
    int rang = 0;
    int jour_du_mois = 0; // BYMONTHDAY, -1 for the last; 0 when not said
    unsigned mois = 0;    // BYMONTH; 0 when not said
    // "tous les soirs": the hour of that part of the day.
    std::optional<int> heure;
    std::optional<int> nombre; // COUNT
    // "jusqu'au 30 juin": the last day, its year maybe unsaid.
    std::optional<DateNommee> fin;

    // The RRULE text at that clock time, ending with `dernier_jour` when
    // there is one.
    std::string regle(std::chrono::minutes horloge, std::optional<std::chrono::sys_days> dernier_jour) const;

    // The first occurrence after `now` at that clock time, on the wall clock
    // of the system's time zone, as the repetition rules find it from there
    // (its steps and count start with it); absent when the rule would be
    // refused: steps or count out of bounds, both an end and a count, an end
    // before the first.
    // Found by calendar arithmetic, since the rules' library takes
    // microseconds to start a series.
    std::optional<Instant> premiere_apres(Instant now, std::chrono::minutes horloge,
                                          std::optional<std::chrono::sys_days> dernier_jour) const;
};

// Reads the repetition of `texte` and cuts its words, with its end or count,
// the date of a yearly one and the weekday of a weekly one. Absent when the
// text holds none of the forms read, or one of them only in part; the text
// may then have lost some words. Forms whose words `possibles` did not see
// are not searched.
std::optional<Repetition> lire_repetition(const Motifs& m, std::string& texte, const Possibles& possibles);

// Whether a text left once its repetition and clock time are cut still holds
// words of time: the repetition was not read whole.
bool reste_temporel(const Motifs& m, std::string_view texte);

} // namespace zeltra
