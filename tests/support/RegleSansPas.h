#pragma once

#include <algorithm>
#include <string>

namespace zeltra::test
{

// A repetition rule without its steps, end or count: its occurrences include
// every one of the rule's, so its first from a moment can check the rule's.
inline std::string regle_sans_pas(const std::string& regle)
{
    std::string reste;
    std::size_t debut = 0;
    while (debut < regle.size()) {
        const auto fin = std::min(regle.find(';', debut), regle.size());
        const std::string partie = regle.substr(debut, fin - debut);
        if (!partie.starts_with("INTERVAL=") && !partie.starts_with("COUNT=") && !partie.starts_with("UNTIL="))
            reste += (reste.empty() ? "" : ";") + partie;
        debut = fin + 1;
    }
    return reste;
}

} // namespace zeltra::test
