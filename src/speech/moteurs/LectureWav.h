#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace zeltra
{

// Reads the samples of a PCM WAV file block by block, as the recognisers
// want them: the raw little-endian bytes of whole frames.
class LectureWav
{
public:
    // Opens `wav` and finds its format and data chunks. Throws
    // std::runtime_error when the file is not a PCM WAV file.
    explicit LectureWav(const std::filesystem::path& wav);

    int frequence() const { return frequence_; }
    int canaux() const { return canaux_; }
    int bits() const { return bits_; }

    // The next `trames` frames at most into `bloc`; false once the data is exhausted.
    bool lire(std::size_t trames, std::string& bloc);

private:
    std::ifstream fichier_;
    int frequence_ = 0;
    int canaux_ = 0;
    int bits_ = 0;
    std::size_t octets_par_trame_ = 0;
    std::uint64_t restant_ = 0;
};

} // namespace zeltra
