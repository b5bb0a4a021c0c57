#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zeltra
{

// One "KEY=VALUE" of an RRULE text; a part without "=" has an empty key.
struct PartieRegle {
    std::string cle;
    std::string valeur;
};

// "FREQ=DAILY;COUNT=5" → {FREQ, DAILY}, {COUNT, 5}, in their order.
std::vector<PartieRegle> parties_regle(std::string_view texte);
std::string assembler_regle(const std::vector<PartieRegle>& parties);

} // namespace zeltra
