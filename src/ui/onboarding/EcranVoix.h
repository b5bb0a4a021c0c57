#pragma once

#include "ui/onboarding/EcranOnboarding.h"

namespace zeltra
{

// Screen 1: whether to download the offline voice model once the assistant is over.
class EcranVoix : public EcranOnboarding
{
public:
    // `voix` is the assistant's choice, shown and changed here.
    EcranVoix(QWidget* parent, bool& voix);
};

} // namespace zeltra
