#pragma once

#include "i18n/ParametreMessage.h"

#include <string>
#include <vector>

namespace zeltra
{

// A message told by its key, for a failure made where the language in force
// is not known (a loaded module, a worker) and read by the user later.
struct MessageTraduisible {
    std::string cle;
    std::vector<ParametreMessage> parametres;
};

} // namespace zeltra
