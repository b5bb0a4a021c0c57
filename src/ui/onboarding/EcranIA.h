#pragma once

#include "ui/onboarding/EcranOnboarding.h"

#include <string>

namespace zeltra
{

// Screen 2: no AI, the local AI, or one of the remote providers.
class EcranIA : public EcranOnboarding
{
public:
    // `ia` is the assistant's choice ("none", "ialocale", "openai",
    // "anthropic" or "custom"), shown and changed here.
    EcranIA(QWidget* parent, std::string& ia);
};

} // namespace zeltra
