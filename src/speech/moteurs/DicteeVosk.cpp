/*
 * Transcribes WAV files offline through the Vosk functions bound at run time. The first
 * transcription loads the model under a lock, and later ones share it; each call makes its own
 * recogniser, feeds it the file block by block and reads the text from its final JSON result. The
 * library must be known to be loaded before any call through vosk(), which is why disponible() and
 * transcrire() test chargee() first.
 */
#include "speech/moteurs/DicteeVosk.h"

#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"
#include "log/Journal.h"
#include "speech/DicteeIndisponible.h"
#include "speech/moteurs/LectureWav.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zeltra
{

namespace
{

// Silences Vosk and the speech toolkit under it.
constexpr int VOSK_SILENCIEUX = -1;

bool est_dossier(const std::filesystem::path& chemin)
{
    std::error_code erreur;
    return std::filesystem::is_directory(chemin, erreur);
}

// The recogniser serves one transcription.
class Reconnaisseur
{
public:
    // Throwing here means the destructor does not run, so recognizer_free is never given the null
    // pointer.
    Reconnaisseur(const BibliothequeVosk& vosk, VoskModel* modele, float frequence)
        : vosk_(vosk), reconnaisseur_(vosk.recognizer_new(modele, frequence))
    {
        if (reconnaisseur_ == nullptr)
            throw std::runtime_error("vosk_recognizer_new a échoué");
    }
    ~Reconnaisseur() { vosk_.recognizer_free(reconnaisseur_); }
    // A copy would free the same recogniser twice.
    Reconnaisseur(const Reconnaisseur&) = delete;
    Reconnaisseur& operator=(const Reconnaisseur&) = delete;

    void accepter(const std::string& bloc)
    {
        // The cast to int holds because blocks are small: 4000 frames of 16-bit mono are 8000
        // bytes.
        vosk_.recognizer_accept_waveform(reconnaisseur_, bloc.data(), static_cast<int>(bloc.size()));
    }

    std::string resultat_final()
    {
        const char* json = vosk_.recognizer_final_result(reconnaisseur_);
        // Parsing is told not to throw: malformed JSON gives a discarded value, which is not an
        // object and so ends as empty text.
        const auto resultat = nlohmann::json::parse(json != nullptr ? json : "{}", nullptr, false);
        if (!resultat.is_object())
            return {};
        const auto texte = resultat.find("text");
        if (texte == resultat.end() || !texte->is_string())
            return {};
        return std::string{utf8::sans_espaces_autour(texte->get<std::string>())};
    }

private:
    const BibliothequeVosk& vosk_;
    VoskRecognizer* reconnaisseur_;
};

} // namespace

DicteeVosk::DicteeVosk(std::filesystem::path modele, std::shared_ptr<const BibliothequeVosk> bibliotheque)
    : modele_(std::move(modele)), bibliotheque_(std::move(bibliotheque))
{
}

DicteeVosk::~DicteeVosk()
{
    // The model exists only if a transcription loaded it, so an engine that was never used does
    // not load the library just to be destroyed.
    if (charge_ != nullptr)
        vosk().model_free(charge_);
}

const BibliothequeVosk& DicteeVosk::vosk() const
{
    // The reference outlives the temporary shared_ptr because du_programme keeps its own for the
    // process.
    return bibliotheque_ ? *bibliotheque_ : *BibliothequeVosk::du_programme();
}

bool DicteeVosk::disponible() const
{
    return vosk().chargee() && est_dossier(modele_);
}

VoskModel* DicteeVosk::modele_charge() const
{
    // Held during the whole load, so a second transcription waits for the model instead of loading
    // another.
    const std::lock_guard verrou{chargement_};
    if (charge_ == nullptr) {
        // Set before the model is opened, so that loading is quiet too.
        vosk().set_log_level(VOSK_SILENCIEUX);
        charge_ = vosk().model_new(modele_.string().c_str());
        // After a failure charge_ stays null, and the next transcription tries again.
        if (charge_ == nullptr) {
            journal(JOURNAL_DICTEE).warn("modèle Vosk inutilisable : {}", modele_.string());
            throw DicteeIndisponible(t("dictee.err.modele", {{"chemin", modele_.string()}}));
        }
    }
    return charge_;
}

std::string DicteeVosk::transcrire(const std::filesystem::path& wav) const
{
    // The library is tested before the folder so that each cause gets its own message.
    if (!vosk().chargee())
        throw DicteeIndisponible(t("dictee.err.vosk"));
    if (!est_dossier(modele_))
        throw DicteeIndisponible(t("dictee.err.modele", {{"chemin", modele_.string()}}));
    VoskModel* modele = modele_charge();

    LectureWav lecture{wav};
    // Declared after the model is obtained and destroyed on return, while the engine still holds
    // that model.
    Reconnaisseur reconnaisseur{vosk(), modele, static_cast<float>(lecture.frequence())};
    std::string bloc;
    while (lecture.lire(TRAMES_PAR_BLOC, bloc))
        reconnaisseur.accepter(bloc);
    return reconnaisseur.resultat_final();
}

} // namespace zeltra
