#pragma once

#include "core/record/Rappel.h"

#include <string>
#include <vector>

namespace zeltra::test
{

// The bodies of a list of records, in order: what a test compares lists by.
inline std::vector<std::string> corps(const std::vector<Rappel>& rappels)
{
    std::vector<std::string> b;
    for (const auto& r : rappels)
        b.push_back(r.body);
    return b;
}

} // namespace zeltra::test
