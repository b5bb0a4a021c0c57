#pragma once

#include "speech/moteurs/BibliothequeVosk.h"
#include "speech/moteurs/FournisseurDictee.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace zeltra
{

// Offline transcription with Vosk, the default engine. The model is loaded
// by the first transcription and kept for the life of the engine.
class DicteeVosk : public FournisseurDictee
{
public:
    // Frames handed to the recogniser at a time.
    static constexpr std::size_t TRAMES_PAR_BLOC = 4000;

    // Without `bibliotheque`, the program's own, loaded on first use rather
    // than here: the engine is built at start-up, and the library is large.
    explicit DicteeVosk(std::filesystem::path modele, std::shared_ptr<const BibliothequeVosk> bibliotheque = nullptr);
    ~DicteeVosk() override;

    std::string nom() const override { return "vosk"; }
    // The library is loaded and the model path is a folder.
    bool disponible() const override;
    // Throws DicteeIndisponible: "dictee.err.vosk" without the library,
    // "dictee.err.modele" when the folder is missing or holds no usable model.
    std::string transcrire(const std::filesystem::path& wav) const override;

    const std::filesystem::path& modele() const { return modele_; }

private:
    const BibliothequeVosk& vosk() const;
    VoskModel* modele_charge() const;

    std::filesystem::path modele_;
    std::shared_ptr<const BibliothequeVosk> bibliotheque_;
    // Two transcriptions may overlap; the model is loaded only once.
    mutable std::mutex chargement_;
    mutable VoskModel* charge_ = nullptr;
};

} // namespace zeltra
