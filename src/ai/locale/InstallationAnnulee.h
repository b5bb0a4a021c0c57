#pragma once

#include "core/errors/ErreurZeltra.h"

namespace zeltra
{

// The user cancelled a download of the local runtime: not an error to show.
class InstallationAnnulee : public ErreurZeltra
{
public:
    InstallationAnnulee() : ErreurZeltra("annulé") {}
};

} // namespace zeltra
