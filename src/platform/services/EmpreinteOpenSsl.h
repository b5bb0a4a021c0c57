#pragma once

#include "platform/archives/EmpreinteSha256.h"

#include <memory>

namespace zeltra
{

// SHA-256 through libcrypto's EVP interface.
std::unique_ptr<EmpreinteSha256> empreinte_openssl();

} // namespace zeltra
