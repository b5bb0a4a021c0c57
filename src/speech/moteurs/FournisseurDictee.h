#pragma once

#include <filesystem>
#include <string>

namespace zeltra
{

// What every dictation engine offers: a WAV file in, the text heard out.
// `disponible` may be asked on the GUI thread while `transcrire` runs on a
// worker, so engines guard whatever they load.
class FournisseurDictee
{
public:
    FournisseurDictee() = default;
    virtual ~FournisseurDictee() = default;
    FournisseurDictee(const FournisseurDictee&) = delete;
    FournisseurDictee& operator=(const FournisseurDictee&) = delete;

    // A short name for the log; "base" here.
    virtual std::string nom() const { return "base"; }

    // Whether a transcription can be asked now. Never here.
    virtual bool disponible() const { return false; }

    // The text heard in `wav`, blanks around removed. Throws
    // DicteeIndisponible with the user's message ("dictee.err.moteur" here).
    virtual std::string transcrire(const std::filesystem::path& wav) const;
};

} // namespace zeltra
