#pragma once

#include "ai/FournisseurIA.h"

namespace zeltra
{

// No AI: sentences are read by the built-in parser alone. What the provider
// factory gives when the configuration chooses none.
class AucuneIA final : public FournisseurIA
{
public:
    std::string nom() const override { return "none"; }
};

} // namespace zeltra
