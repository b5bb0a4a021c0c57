#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zeltra
{

// A running SHA-256 digest, fed block by block while a file is written, so
// the digest is ready as soon as the last block arrives.
class EmpreinteSha256
{
public:
    virtual ~EmpreinteSha256() = default;
    virtual void ajouter(std::string_view octets) = 0;
    // The digest of everything added, as 64 lower-case hexadecimal digits.
    // Nothing may be added afterwards.
    virtual std::string terminer() = 0;

    // The system's (libcrypto, CNG on Windows), loaded with the services
    // module.
    static std::unique_ptr<EmpreinteSha256> creer();
};

} // namespace zeltra
