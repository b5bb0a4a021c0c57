#pragma once

#include "core/recurrence/PartiesRegle.h"

#include <string>

namespace zeltra::test
{

// A repetition rule without its steps, end or count: its occurrences include
// every one of the rule's, so its first from a moment can check the rule's.
inline std::string regle_sans_pas(const std::string& regle)
{
    auto parties = parties_regle(regle);
    std::erase_if(parties,
                  [](const PartieRegle& p) { return p.cle == "INTERVAL" || p.cle == "COUNT" || p.cle == "UNTIL"; });
    return assembler_regle(parties);
}

} // namespace zeltra::test
