#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zeltra
{

// A message told by its key and its placeholders' values, for a failure made
// where the language in force is not known (a lower layer, a loaded module,
// a worker) and translated where the user reads it.
struct MessageTraduisible {
    std::string cle;
    std::vector<std::pair<std::string, std::string>> parametres;
};

} // namespace zeltra
