#pragma once

#include "ui/onboarding/EcranOnboarding.h"

namespace zeltra
{

// Screen 3: whether the program starts at login.
class EcranDemarrage : public EcranOnboarding
{
public:
    // `autostart` is the assistant's choice, shown and changed here.
    EcranDemarrage(QWidget* parent, bool& autostart);
};

} // namespace zeltra
