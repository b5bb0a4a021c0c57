/*
 * Computes one SHA-256 through CNG: the constructor opens the algorithm provider and creates a
 * hash on it, ajouter feeds bytes in order, and terminer finishes the hash and returns lowercase
 * hexadecimal. A call that fails throws ErreurZeltra. The hash is not created as reusable, so an
 * object serves for one digest and takes nothing after terminer.
 */
#include "platform/services/EmpreinteSysteme.h"

#include "core/errors/ErreurZeltra.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <array>

namespace zeltra
{
namespace
{

struct FermerAlgorithme {
    void operator()(BCRYPT_ALG_HANDLE algorithme) const { ::BCryptCloseAlgorithmProvider(algorithme, 0); }
};
struct DetruireCondensat {
    void operator()(BCRYPT_HASH_HANDLE condensat) const { ::BCryptDestroyHash(condensat); }
};

class EmpreinteCng : public EmpreinteSha256
{
public:
    EmpreinteCng()
    {
        BCRYPT_ALG_HANDLE algorithme = nullptr;
        if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithme, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            throw ErreurZeltra("SHA-256 indisponible");
        // Owned before the next call, so the provider is closed if creating the hash throws.
        algorithme_.reset(algorithme);
        // CNG keeps the hash object itself when given no buffer for it.
        BCRYPT_HASH_HANDLE condensat = nullptr;
        if (!BCRYPT_SUCCESS(::BCryptCreateHash(algorithme, &condensat, nullptr, 0, nullptr, 0, 0)))
            throw ErreurZeltra("SHA-256 indisponible");
        condensat_.reset(condensat);
    }

    void ajouter(std::string_view octets) override
    {
        // A call takes at most a ULONG's worth of bytes.
        constexpr std::size_t PAR_APPEL = 1u << 30;
        // A view of 2.5 GiB goes in three calls, of 1, 1 and 0.5 GiB; an empty one makes no call
        // and leaves the digest as it was.
        while (!octets.empty()) {
            const std::size_t n = std::min(octets.size(), PAR_APPEL);
            // CNG's parameter is not const, but it only reads the input.
            auto* donnees = reinterpret_cast<PUCHAR>(const_cast<char*>(octets.data()));
            if (!BCRYPT_SUCCESS(::BCryptHashData(condensat_.get(), donnees, static_cast<ULONG>(n), 0)))
                throw ErreurZeltra("SHA-256 : échec du calcul");
            octets.remove_prefix(n);
        }
    }

    std::string terminer() override
    {
        // BCryptFinishHash wants the exact digest length, 32 bytes for SHA-256, hence 64
        // characters of text.
        std::array<unsigned char, 32> condensat{};
        if (!BCRYPT_SUCCESS(::BCryptFinishHash(condensat_.get(), condensat.data(), condensat.size(), 0)))
            throw ErreurZeltra("SHA-256 : échec du calcul");
        constexpr char chiffres[] = "0123456789abcdef";
        std::string hex;
        hex.reserve(2 * condensat.size());
        for (const unsigned char octet : condensat) {
            hex += chiffres[octet >> 4];
            hex += chiffres[octet & 0x0f];
        }
        return hex;
    }

private:
    // Declared first, so the hash goes before the provider it was made from.
    std::unique_ptr<void, FermerAlgorithme> algorithme_;
    std::unique_ptr<void, DetruireCondensat> condensat_;
};

} // namespace

std::unique_ptr<EmpreinteSha256> empreinte_systeme()
{
    return std::make_unique<EmpreinteCng>();
}

} // namespace zeltra
