/*
 * Computes one SHA-256 over a single EVP context: construction starts it, ajouter feeds it bytes
 * in order, and terminer closes it and returns lowercase hexadecimal. A libcrypto failure at any
 * step becomes an ErreurZeltra. The context is not started again, so no bytes may follow terminer.
 */
#include "platform/services/EmpreinteSysteme.h"

#include "core/errors/ErreurZeltra.h"

#include <openssl/evp.h>

namespace zeltra
{
namespace
{

struct LibererContexte {
    void operator()(EVP_MD_CTX* contexte) const { EVP_MD_CTX_free(contexte); }
};

class EmpreinteEvp : public EmpreinteSha256
{
public:
    EmpreinteEvp() : contexte_(EVP_MD_CTX_new())
    {
        // The null test comes first, so a failed allocation never reaches the init call.
        if (!contexte_ || EVP_DigestInit_ex(contexte_.get(), EVP_sha256(), nullptr) != 1)
            throw ErreurZeltra("SHA-256 indisponible");
    }

    void ajouter(std::string_view octets) override
    {
        if (EVP_DigestUpdate(contexte_.get(), octets.data(), octets.size()) != 1)
            throw ErreurZeltra("SHA-256 : échec du calcul");
    }

    std::string terminer() override
    {
        unsigned char condensat[EVP_MAX_MD_SIZE];
        unsigned int taille = 0;
        if (EVP_DigestFinal_ex(contexte_.get(), condensat, &taille) != 1)
            throw ErreurZeltra("SHA-256 : échec du calcul");
        constexpr char chiffres[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(2 * taille);
        for (unsigned int i = 0; i < taille; ++i) {
            // High half first: the byte 0xa7 gives "a7", and 0x05 keeps its zero as "05".
            hex += chiffres[condensat[i] >> 4];
            hex += chiffres[condensat[i] & 0x0f];
        }
        return hex;
    }

private:
    std::unique_ptr<EVP_MD_CTX, LibererContexte> contexte_;
};

} // namespace

std::unique_ptr<EmpreinteSha256> empreinte_systeme()
{
    return std::make_unique<EmpreinteEvp>();
}

} // namespace zeltra
