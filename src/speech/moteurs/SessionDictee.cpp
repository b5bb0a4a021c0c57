/*
 * Takes a dictation from the start of recording to its text, with a recorder and an engine that
 * can be swapped between calls. Starting and stopping each copy the shared parts under the mutex,
 * then work on the copies with the lock released. The recording flag is atomic and stays outside
 * the mutex.
 */
#include "speech/moteurs/SessionDictee.h"

#include "i18n/Traduction.h"
#include "platform/fichiers/FichiersRobustes.h"
#include "speech/DicteeIndisponible.h"
#include "speech/capture/Enregistreur.h"
#include "speech/capture/RendreMemoire.h"

namespace zeltra
{

namespace
{

// Whatever the engine did with it, the recording goes, then the memory the
// engine freed goes back to the system.
class NettoyageEnregistrement
{
public:
    explicit NettoyageEnregistrement(std::filesystem::path wav) : wav_(std::move(wav)) {}
    ~NettoyageEnregistrement()
    {
        supprimer(wav_);
        rendre_memoire();
    }
    // A copy's destructor would delete the file while the original still needs it.
    NettoyageEnregistrement(const NettoyageEnregistrement&) = delete;
    NettoyageEnregistrement& operator=(const NettoyageEnregistrement&) = delete;

private:
    std::filesystem::path wav_;
};

} // namespace

SessionDictee::SessionDictee(std::shared_ptr<Enregistreur> enregistreur,
                             std::shared_ptr<const FournisseurDictee> moteur, int duree_max)
    : enregistreur_(std::move(enregistreur)), moteur_(std::move(moteur)), duree_max_(duree_max)
{
}

void SessionDictee::demarrer()
{
    std::shared_ptr<Enregistreur> enregistreur;
    std::shared_ptr<const FournisseurDictee> moteur;
    int duree_max = DUREE_MAX;
    {
        // Held only for the copies, so a slow start never blocks a getter or a swap; the shared
        // pointers keep both parts alive meanwhile.
        const std::lock_guard verrou{mutex_};
        enregistreur = enregistreur_;
        moteur = moteur_;
        duree_max = duree_max_;
    }
    // Checked before the recorder starts, so nothing is recorded that no engine could transcribe.
    if (!moteur || !moteur->disponible())
        throw DicteeIndisponible(t("dictee.err.non_installee"));
    if (!enregistreur)
        throw DicteeIndisponible(t("dictee.err.enregistreur"));
    enregistreur->demarrer(duree_max);
    en_cours_ = true;
}

std::string SessionDictee::terminer()
{
    // Cleared before anything can throw, so a failed stop does not leave the session marked as
    // recording.
    en_cours_ = false;
    std::shared_ptr<Enregistreur> enregistreur;
    std::shared_ptr<const FournisseurDictee> moteur;
    {
        const std::lock_guard verrou{mutex_};
        enregistreur = enregistreur_;
        moteur = moteur_;
    }
    if (!enregistreur)
        throw DicteeIndisponible(t("dictee.err.aucun"));
    const std::filesystem::path wav = enregistreur->arreter();
    // Built once arreter has returned a path and destroyed after the result is made: the engine
    // still finds the file, and the throw below cleans up too.
    const NettoyageEnregistrement nettoyage{wav};
    if (!moteur)
        throw DicteeIndisponible(t("dictee.err.moteur"));
    return moteur->transcrire(wav);
}

bool SessionDictee::capture_en_echec()
{
    if (!en_cours_)
        return false;
    const std::shared_ptr<Enregistreur> enregistreur = this->enregistreur();
    return enregistreur && enregistreur->en_echec();
}

std::shared_ptr<Enregistreur> SessionDictee::enregistreur() const
{
    const std::lock_guard verrou{mutex_};
    return enregistreur_;
}

std::shared_ptr<const FournisseurDictee> SessionDictee::moteur() const
{
    const std::lock_guard verrou{mutex_};
    return moteur_;
}

int SessionDictee::duree_max() const
{
    const std::lock_guard verrou{mutex_};
    return duree_max_;
}

void SessionDictee::remplacer_enregistreur(std::shared_ptr<Enregistreur> enregistreur)
{
    const std::lock_guard verrou{mutex_};
    enregistreur_ = std::move(enregistreur);
}

void SessionDictee::remplacer_moteur(std::shared_ptr<const FournisseurDictee> moteur)
{
    const std::lock_guard verrou{mutex_};
    moteur_ = std::move(moteur);
}

// demarrer reads the limit once, so a change counts from the next start.
void SessionDictee::remplacer_duree_max(int duree_max)
{
    const std::lock_guard verrou{mutex_};
    duree_max_ = duree_max;
}

} // namespace zeltra
