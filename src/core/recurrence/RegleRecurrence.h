#pragma once

#include "core/record/Temps.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct icalrecurrencetype;

namespace zeltra
{

// A repetition rule (RFC 5545 RRULE text, without "RRULE:") for a series
// anchored at one occurrence, its `debut`. Occurrences follow the local wall
// clock: "every day at 09:00" rings at 09:00 in winter and in summer. A
// reminder keeps its next occurrence as its due time and the rule from it on,
// so the anchor is always that due time.
class RegleRecurrence
{
public:
    // Occurrences at most visited for one answer, whatever the rule.
    static constexpr int PAS_MAX = 100'000;
    static constexpr int INTERVALLE_MAX = 1000;
    static constexpr int NOMBRE_MAX = 10'000;

    // Reads and checks `texte` for a series starting at `debut`; throws
    // ValeurInvalide for a rule that is unreadable, more often than hourly,
    // out of bounds, or that never rings on or after `debut`. A rule of days
    // or longer without a clock gets the clock of `debut` written in, so that
    // a due time moved by a spring gap does not move the next ones.
    static RegleRecurrence lire(std::string_view texte, Instant debut);

    // A rule as the store keeps it, already in full: checked, not completed
    // (the due time it is anchored at may be a snooze's end).
    static RegleRecurrence stockee(std::string_view texte);

    // The rule as stored.
    const std::string& texte() const { return texte_; }

    // The first occurrence at or after `debut` (which need not be one).
    std::optional<Instant> premiere(Instant debut) const;

    // The first occurrence strictly after `apres`, or none once the series
    // has ended (UNTIL, COUNT).
    std::optional<Instant> suivante(Instant debut, Instant apres) const;

    struct Passees {
        int nombre = 0;
        std::optional<Instant> derniere;
    };
    // The occurrences after `debut` up to `jusqu_a` included.
    Passees passees(Instant debut, Instant jusqu_a) const;

    // The same rule anchored at a later occurrence: a COUNT loses the
    // occurrences before it.
    RegleRecurrence depuis(Instant debut, Instant nouveau_debut) const;

private:
    RegleRecurrence(std::string texte, std::shared_ptr<const icalrecurrencetype> regle);

    // Visits the occurrences of the series anchored at `debut` while
    // `visiteur` returns true, from about `vers` on when that is far ahead.
    template <typename Visiteur> void parcourir(Instant debut, Instant vers, Visiteur&& visiteur) const;

    std::string texte_;
    std::shared_ptr<const icalrecurrencetype> regle_;
};

} // namespace zeltra
