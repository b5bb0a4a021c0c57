#pragma once

#include "speech/moteurs/FournisseurDictee.h"

#include <chrono>
#include <cstddef>
#include <string>

namespace zeltra
{

// Transcription by a command of the user's choosing: it reads the WAV file
// and prints the text. The template runs through the system shell, so users
// may write pipelines; every "{wav}" becomes the file's path, quoted.
class DicteeCommande : public FournisseurDictee
{
public:
    static constexpr std::chrono::seconds DELAI{120};
    // A dictation is a few sentences; more than this is a command gone wrong.
    static constexpr std::size_t SORTIE_MAX = 64 * 1024;

    explicit DicteeCommande(std::string modele_commande, std::chrono::milliseconds delai = DELAI);

    std::string nom() const override { return "commande"; }
    // The template is not empty.
    bool disponible() const override;
    // What the command printed, as UTF-8 with undecodable bytes dropped and
    // blanks around removed. Throws DicteeIndisponible: "dictee.err.externe"
    // when it cannot start, outlives the delay (its whole process group is
    // killed) or prints more than SORTIE_MAX; "dictee.err.externe2" when it
    // exits with a status other than 0; "dictee.err.non_installee" for an
    // empty template.
    std::string transcrire(const std::filesystem::path& wav) const override;

    // The shell line run for `wav`.
    std::string ligne(const std::filesystem::path& wav) const;

private:
    std::string modele_commande_;
    std::chrono::milliseconds delai_;
};

} // namespace zeltra
