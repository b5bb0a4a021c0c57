#pragma once

#include "ui/onboarding/EcranOnboarding.h"

namespace zeltra
{

// Screen 4: what to do next; its button finishes the assistant.
class EcranFin : public EcranOnboarding
{
public:
    explicit EcranFin(QWidget* parent);
};

} // namespace zeltra
