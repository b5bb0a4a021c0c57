#pragma once

#include "platform/archives/EmpreinteSha256.h"

#include <memory>

namespace zeltra
{

// SHA-256 by the system's own means: libcrypto's EVP interface on Linux,
// CNG (BCrypt) on Windows, which needs no OpenSSL to ship.
std::unique_ptr<EmpreinteSha256> empreinte_systeme();

} // namespace zeltra
