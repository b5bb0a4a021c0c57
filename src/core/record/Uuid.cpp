/*
 * Makes version-4 UUIDs: octets_aleatoires draws 16 bytes and sets the fixed bits, uuid4_hex
 * spells them in hexadecimal, and uuid4 inserts the hyphens.
 */
#include "core/record/Uuid.h"

#include <array>
#include <cstdint>
#include <random>

namespace zeltra
{

namespace
{

std::array<std::uint8_t, 16> octets_aleatoires()
{
    // One generator per thread, seeded from the system's entropy source, so
    // threads and processes never share a sequence.
    thread_local std::mt19937_64 generateur{[] {
        std::random_device source;
        std::seed_seq graine{source(), source(), source(), source(), source(), source(), source(), source()};
        return std::mt19937_64{graine};
    }()};
    std::array<std::uint8_t, 16> octets{};
    // Two 64-bit draws fill the 16 bytes, eight from each, lowest byte first.
    for (std::size_t i = 0; i < octets.size(); i += 8) {
        auto valeur = generateur();
        for (std::size_t j = 0; j < 8; ++j, valeur >>= 8)
            octets[i + j] = static_cast<std::uint8_t>(valeur);
    }
    // The high half becomes the version, 4: 0xAB turns into 0x4B.
    octets[6] = static_cast<std::uint8_t>((octets[6] & 0x0F) | 0x40);
    // The top two bits become 10, the standard variant: 0xFF turns into 0xBF.
    octets[8] = static_cast<std::uint8_t>((octets[8] & 0x3F) | 0x80);
    return octets;
}

} // namespace

std::string uuid4_hex()
{
    static constexpr char HEX[] = "0123456789abcdef";
    std::string texte;
    texte.reserve(32);
    for (const auto o : octets_aleatoires()) {
        texte += HEX[o >> 4];
        texte += HEX[o & 0x0F];
    }
    return texte;
}

std::string uuid4()
{
    const auto hex = uuid4_hex();
    // Groups of 8, 4, 4, 4 and 12 digits.
    return hex.substr(0, 8) + '-' + hex.substr(8, 4) + '-' + hex.substr(12, 4) + '-' + hex.substr(16, 4) + '-' +
           hex.substr(20);
}

} // namespace zeltra
