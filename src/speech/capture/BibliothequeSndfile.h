#pragma once

#include "platform/bibliotheques/ModuleCharge.h"

// Types and constants only: the library itself is opened at run time.
#include <sndfile.h>

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace zeltra
{

// A WAV file that could not be written; the text is the library's.
class ErreurWav : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// libsndfile, found at run time, for the one thing the recorder needs of it.
class BibliothequeSndfile
{
public:
    // The process's copy, or null when the library or one of its functions is missing.
    static const BibliothequeSndfile* charger();
    // Why `charger` gives null.
    static std::string raison_absence();

    // Writes `echantillons` (signed 16-bit little-endian, one channel,
    // 16000 Hz) into `chemin` as a PCM WAV file, replacing its content.
    // Throws ErreurWav.
    void ecrire_wav(const std::filesystem::path& chemin, std::string_view echantillons) const;

private:
    BibliothequeSndfile();
    static const BibliothequeSndfile& unique();
    bool complete() const;

    ModuleCharge module_;
    decltype(&sf_open) ouvrir_ = nullptr;
    decltype(&sf_write_short) ecrire_ = nullptr;
    decltype(&sf_close) fermer_ = nullptr;
    decltype(&sf_strerror) texte_erreur_ = nullptr;
};

} // namespace zeltra
