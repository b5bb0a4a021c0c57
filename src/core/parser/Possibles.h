#pragma once

#include <string_view>

namespace zeltra
{

// Which of the parser's rarer forms a sentence could hold, judged from the
// beginnings of its words in one pass. Each flag may be true for nothing,
// never false for a form that is there: the parser skips the patterns whose
// words are missing, which keeps it fast on ordinary sentences.
struct Possibles {
    bool chiffre = false;
    bool delai = false;      // dans, in, en, dentro
    bool mois = false;       // a month's name or abbreviation
    bool premier = false;    // premier, primero
    bool partie = false;     // matin, morning, soir, tarde...
    bool semaine = false;    // semaine, week, semana
    bool repetition = false; // tous, every, cada, sur, laborables...
    bool anglaise = false;   // half, quarter
    bool iso = false;        // a digit followed by a hyphen

    // A day number (or "the first") beside a month's name, or an ISO date.
    bool date() const { return (chiffre && (mois || iso)) || (premier && mois); }

    static Possibles de(std::string_view phrase) noexcept;
};

} // namespace zeltra
