#pragma once

#include "ui/onboarding/EcranOnboarding.h"

#include <functional>
#include <string>

namespace zeltra
{

// Screen 0: one radio button per language of the catalogue, in its own name.
class EcranLangue : public EcranOnboarding
{
public:
    // `choisir` gets the code of the language the user selects.
    EcranLangue(QWidget* parent, const std::string& actuelle, std::function<void(const std::string&)> choisir);
};

} // namespace zeltra
