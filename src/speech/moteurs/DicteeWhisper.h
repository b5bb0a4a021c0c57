#pragma once

#include "speech/moteurs/FournisseurDictee.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zeltra
{

// Transcription with a whisper.cpp model, on the processor, when the
// whisper.cpp library is on the machine. Better than Vosk, and heavier.
class DicteeWhisper : public FournisseurDictee
{
public:
    // `modele` names the model ("base", "small"...); its file is looked for in
    // `dossier_modeles`, the 8-bit integer form first.
    explicit DicteeWhisper(std::string modele = "base", std::filesystem::path dossier_modeles = {});
    ~DicteeWhisper() override;

    std::string nom() const override { return "whisper"; }
    // The whisper.cpp library can be loaded.
    bool disponible() const override;
    // Dictation is French, decoded one candidate at a time. Without the
    // library: DicteeIndisponible ("dictee.err.non_installee"). Failures of
    // the runtime itself (no model file, a file it cannot read) come as
    // std::runtime_error.
    std::string transcrire(const std::filesystem::path& wav) const override;

    const std::string& modele() const { return modele_; }
    // The model files tried, in order.
    std::vector<std::filesystem::path> fichiers_modele() const;

    struct Runtime;

private:
    std::string modele_;
    std::filesystem::path dossier_modeles_;
    // whisper.cpp contexts serve one transcription at a time.
    mutable std::mutex mutex_;
    mutable struct whisper_context* contexte_ = nullptr;
};

} // namespace zeltra
