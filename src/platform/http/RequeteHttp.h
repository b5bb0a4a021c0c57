#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zeltra
{

// One HTTP request as a provider or a backend prepares it. Headers are sent
// in their order, exactly as given.
struct RequeteHttp {
    std::string url;
    std::string methode = "GET";
    std::vector<std::pair<std::string, std::string>> entetes;
    std::string corps;
    // The body of the answer is read up to this many bytes; the rest is
    // never read.
    std::size_t octets_max = 1'000'000;
};

} // namespace zeltra
