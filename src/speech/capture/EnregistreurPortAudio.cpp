/*
 * Captures microphone sound through a PortAudio callback and writes it to a WAV file at the stop.
 * demarrer opens a session, then a stream, whose callback rappel appends blocks to memory on the
 * audio thread. arreter ends the stream, joins the blocks, trims them and passes them to
 * libsndfile. The mutex guards the blocks and their byte counts; it must not be held while the
 * stream is being closed, since closing can wait for a callback that needs it.
 */
#include "speech/capture/EnregistreurPortAudio.h"

#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"
#include "platform/fichiers/FichiersRobustes.h"
#include "speech/DicteeIndisponible.h"
#include "speech/capture/BibliothequeSndfile.h"

namespace zeltra
{
namespace
{

constexpr double FREQUENCE = 16000;
// 16000 samples a second times 2 bytes, for one channel.
constexpr std::size_t OCTETS_PAR_SECONDE = 32000;
// One sixteenth of a second: less is a click, not speech.
constexpr std::size_t OCTETS_MIN = 2000;
constexpr std::size_t RAISON_MAX = 80;

DicteeIndisponible erreur_micro(std::string_view raison)
{
    return DicteeIndisponible(t("dictee.err.micro", {{"raison", utf8::premiers_caracteres(raison, RAISON_MAX)}}));
}

} // namespace

EnregistreurPortAudio::EnregistreurPortAudio(std::optional<int> peripherique)
    : peripherique_(peripherique), pa_(BibliothequePortAudio::charger())
{
}

EnregistreurPortAudio::~EnregistreurPortAudio()
{
    interrompre();
}

bool EnregistreurPortAudio::disponible() const
{
    if (pa_ == nullptr)
        return false;
    // The session covers the whole listing, because the device information belongs to PortAudio
    // and is valid only while it is initialised.
    const BibliothequePortAudio::Session session(*pa_);
    if (!session.pret())
        return false;
    const int nombre = pa_->nombre_peripheriques();
    // A negative count, PortAudio's way of reporting an error, skips the loop and gives false.
    for (int i = 0; i < nombre; ++i) {
        const PaDeviceInfo* infos = pa_->peripherique(i);
        if (infos != nullptr && infos->maxInputChannels > 0)
            return true;
    }
    return false;
}

void EnregistreurPortAudio::demarrer(int duree_max)
{
    if (pa_ == nullptr)
        throw DicteeIndisponible(t("dictee.err.portaudio"));
    // The old stream must be gone before the counters below are reset, or its callback would go on
    // adding blocks.
    interrompre();
    duree_max_ = std::max(duree_max, 0);
    {
        const std::lock_guard verrou(mutex_);
        blocs_.clear();
        octets_ = 0;
        // For 15 seconds the limit is 480000 bytes. A negative duration has become 0, and then no
        // block is kept.
        octets_max_ = OCTETS_PAR_SECONDE * static_cast<std::size_t>(duree_max_);
    }
    session_.emplace(*pa_);
    if (!session_->pret()) {
        // The text is copied out before the session goes, while the failure code can still be read
        // from it.
        const std::string raison = pa_->texte(session_->erreur());
        session_.reset();
        throw erreur_micro(raison);
    }
    PaStreamParameters parametres{};
    parametres.device = peripherique_ ? *peripherique_ : pa_->entree_par_defaut();
    parametres.channelCount = 1;
    parametres.sampleFormat = paInt16;
    // An unknown index has no information: PortAudio's open then says so.
    const PaDeviceInfo* infos = parametres.device >= 0 ? pa_->peripherique(parametres.device) : nullptr;
    parametres.suggestedLatency = infos != nullptr ? infos->defaultHighInputLatency : 0;
    // PortAudio hands this pointer back to rappel, so the object must stay in place until the
    // stream is closed; it is neither copied nor moved.
    PaError erreur = pa_->ouvrir(&flux_, &parametres, nullptr, FREQUENCE, paFramesPerBufferUnspecified, paNoFlag,
                                 &EnregistreurPortAudio::rappel, this);
    if (erreur == paNoError)
        erreur = pa_->demarrer(flux_);
    if (erreur != paNoError) {
        const std::string raison = pa_->texte(erreur);
        // Releases the session as well, and the stream if there is one, so a failed start leaves
        // nothing open.
        fermer_flux(true);
        throw erreur_micro(raison);
    }
}

int EnregistreurPortAudio::rappel(const void* entree, void*, unsigned long images, const PaStreamCallbackTimeInfo*,
                                  PaStreamCallbackFlags, void* moi)
{
    auto& enregistreur = *static_cast<EnregistreurPortAudio*>(moi);
    // PortAudio may call without input data; the recording goes on without that block.
    if (entree == nullptr)
        return paContinue;
    const std::lock_guard verrou(enregistreur.mutex_);
    // Past the longest recording kept, blocks would only be cut off later.
    if (enregistreur.octets_ < enregistreur.octets_max_) {
        // The limit is tested before adding, so the last block may pass it: 479232 bytes plus 512
        // images make 480256, which arreter cuts to 480000.
        const std::size_t taille = images * sizeof(std::int16_t);
        enregistreur.blocs_.emplace_back(static_cast<const char*>(entree), taille);
        enregistreur.octets_ += taille;
    }
    return paContinue;
}

void EnregistreurPortAudio::fermer_flux(bool abandon) noexcept
{
    // A stream exists only if demarrer found pa_ non-null, so this test also protects the calls
    // through pa_. The session ends last, because the stream needs PortAudio initialised until it
    // is closed.
    if (flux_ != nullptr) {
        if (abandon)
            pa_->interrompre(flux_);
        else
            pa_->arreter(flux_);
        pa_->fermer(flux_);
    }
    flux_ = nullptr;
    session_.reset();
}

std::filesystem::path EnregistreurPortAudio::arreter()
{
    if (flux_ == nullptr)
        throw DicteeIndisponible(t("dictee.err.aucun"));
    // Stopping delivers the pending buffers and waits for the callback's end,
    // so the blocks are read alone below.
    fermer_flux(false);
    std::string echantillons;
    {
        const std::lock_guard verrou(mutex_);
        echantillons.reserve(octets_);
        for (const auto& bloc : blocs_)
            echantillons += bloc;
        blocs_.clear();
        octets_ = 0;
    }
    // Cuts the excess of the last block, so the file never exceeds the requested duration.
    if (echantillons.size() > octets_max_)
        echantillons.resize(octets_max_);
    // Measured after the cut: silence still counts as sound here, only the length matters.
    if (echantillons.size() < OCTETS_MIN)
        throw erreur_micro("0");

    // Looked for only now, so a missing libsndfile shows up at the stop, after the samples have
    // been taken out of the object.
    const BibliothequeSndfile* sndfile = BibliothequeSndfile::charger();
    if (sndfile == nullptr)
        throw erreur_micro(BibliothequeSndfile::raison_absence());
    const auto chemin = fichier_temporaire("memo-dictee-", ".wav");
    try {
        sndfile->ecrire_wav(chemin, echantillons);
    } catch (const ErreurWav& erreur) {
        // The caller never learns this path, so the failed file must be removed here.
        supprimer(chemin);
        throw erreur_micro(erreur.what());
    }
    return chemin;
}

void EnregistreurPortAudio::interrompre() noexcept
{
    // Closing comes before locking: a callback waiting for the mutex could otherwise block the
    // close.
    fermer_flux(true);
    const std::lock_guard verrou(mutex_);
    blocs_.clear();
    octets_ = 0;
}

} // namespace zeltra
