/*
 * Walks the chunks of a RIFF/WAVE file until the samples begin, then hands them out in blocks. The
 * constructor does all the parsing and leaves the stream on the first sample byte, with the frame
 * size and the bytes still to read set. Each call to lire continues from there, so the stream
 * position and that count move together.
 */
#include "speech/moteurs/LectureWav.h"

#include <array>
#include <stdexcept>

namespace zeltra
{

namespace
{

std::uint32_t petit_boutiste(const unsigned char* octets, std::size_t taille)
{
    std::uint32_t valeur = 0;
    // Starts from the last byte, the most significant: 80 3E gives 0x3E, then 0x3E80, so 16000.
    for (std::size_t i = taille; i > 0; --i)
        valeur = (valeur << 8) | octets[i - 1];
    return valeur;
}

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

} // namespace

LectureWav::LectureWav(const std::filesystem::path& wav) : fichier_(wav, std::ios::binary)
{
    if (!fichier_)
        throw std::runtime_error("fichier illisible : " + wav.string());
    std::array<unsigned char, 12> entete{};
    if (!fichier_.read(reinterpret_cast<char*>(entete.data()), entete.size()) ||
        std::string(reinterpret_cast<const char*>(entete.data()), 4) != "RIFF" ||
        std::string(reinterpret_cast<const char*>(entete.data()) + 8, 4) != "WAVE")
        throw std::runtime_error("pas un fichier WAV : " + wav.string());

    bool format_lu = false;
    std::array<unsigned char, 8> morceau{};
    while (fichier_.read(reinterpret_cast<char*>(morceau.data()), morceau.size())) {
        const std::string nom(reinterpret_cast<const char*>(morceau.data()), 4);
        const std::uint32_t taille = petit_boutiste(morceau.data() + 4, 4);
        if (nom == "fmt ") {
            std::array<unsigned char, 16> format{};
            // Only the first 16 bytes matter here; a longer chunk has its remainder skipped below.
            if (taille < format.size() || !fichier_.read(reinterpret_cast<char*>(format.data()), format.size()))
                break;
            const auto genre = static_cast<std::uint16_t>(petit_boutiste(format.data(), 2));
            canaux_ = static_cast<int>(petit_boutiste(format.data() + 2, 2));
            frequence_ = static_cast<int>(petit_boutiste(format.data() + 4, 4));
            bits_ = static_cast<int>(petit_boutiste(format.data() + 14, 2));
            // Whole bytes per sample and non-zero values keep the frame size above zero, which
            // lire needs for its modulo.
            if ((genre != FORMAT_PCM && genre != FORMAT_EXTENSIBLE) || canaux_ <= 0 || frequence_ <= 0 || bits_ <= 0 ||
                bits_ % 8 != 0)
                throw std::runtime_error("WAV non PCM : " + wav.string());
            // One sample for every channel: 16-bit stereo gives 2 * 2 = 4 bytes.
            octets_par_trame_ = static_cast<std::size_t>(canaux_) * static_cast<std::size_t>(bits_ / 8);
            format_lu = true;
            // Chunks are padded to an even size.
            fichier_.seekg(static_cast<std::streamoff>(taille - format.size() + (taille & 1U)), std::ios::cur);
        } else if (nom == "data") {
            // Without the format the frame size is unknown, so data met first counts as an
            // incomplete file.
            if (!format_lu)
                break;
            // A recorder stopped abruptly may leave the size unwritten: read to the end.
            restant_ = taille == 0 || taille == 0xFFFFFFFFU ? UINT64_MAX : taille;
            // Chunks after the samples are never looked at.
            return;
        } else {
            fichier_.seekg(static_cast<std::streamoff>(taille + (taille & 1U)), std::ios::cur);
        }
    }
    throw std::runtime_error("WAV incomplet : " + wav.string());
}

bool LectureWav::lire(std::size_t trames, std::string& bloc)
{
    // Widened to 64 bits because the remaining count may be UINT64_MAX, when the size is unknown.
    std::uint64_t voulu = static_cast<std::uint64_t>(trames) * octets_par_trame_;
    if (voulu > restant_)
        voulu = restant_;
    bloc.resize(static_cast<std::size_t>(voulu));
    if (voulu == 0)
        return false;
    fichier_.read(bloc.data(), static_cast<std::streamsize>(voulu));
    // The end of the file may cut the read short: with 4-byte frames, 10 bytes read leave 8 in the
    // block.
    const auto lus = static_cast<std::size_t>(fichier_.gcount());
    // Only whole frames reach the recogniser.
    bloc.resize(lus - lus % octets_par_trame_);
    // A short read means the file ended early or its size was unknown; zero makes the next call
    // return false.
    restant_ = lus < voulu ? 0 : restant_ - lus;
    return !bloc.empty();
}

} // namespace zeltra
