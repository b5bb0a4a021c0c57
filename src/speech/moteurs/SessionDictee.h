#pragma once

#include "speech/moteurs/FournisseurDictee.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace zeltra
{

class Enregistreur;

// One dictation at a time: a first click starts the recorder, a second (or
// the maximum duration) stops it and the engine transcribes on a worker.
// `demarrer` runs on the GUI thread, `terminer` on a worker; `en_cours` may
// be read from any thread. The application swaps the parts on a
// configuration reload while an older transcription may still run: that
// one keeps the engine it started with.
class SessionDictee
{
public:
    static constexpr int DUREE_MAX = 15;

    SessionDictee(std::shared_ptr<Enregistreur> enregistreur, std::shared_ptr<const FournisseurDictee> moteur,
                  int duree_max = DUREE_MAX);

    // Starts recording. Throws DicteeIndisponible ("dictee.err.non_installee")
    // when the engine is not available, or the recorder's own failure;
    // `en_cours` then stays false.
    void demarrer();

    // Stops, transcribes and answers the text. `en_cours` is false from the
    // first instant; the recording is deleted and memory handed back once
    // the recorder gave a file, whatever the engine did. Failures of the
    // recorder and of the engine pass through.
    std::string terminer();

    // True from a successful start until the stop begins.
    bool en_cours() const { return en_cours_.load(); }

    // While recording, the recorder gave up by itself: the stop is due at
    // once. Asked on the GUI thread, never while `terminer` runs.
    bool capture_en_echec();

    std::shared_ptr<Enregistreur> enregistreur() const;
    std::shared_ptr<const FournisseurDictee> moteur() const;
    int duree_max() const;

    void remplacer_enregistreur(std::shared_ptr<Enregistreur> enregistreur);
    void remplacer_moteur(std::shared_ptr<const FournisseurDictee> moteur);
    void remplacer_duree_max(int duree_max);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Enregistreur> enregistreur_;
    std::shared_ptr<const FournisseurDictee> moteur_;
    int duree_max_;
    std::atomic<bool> en_cours_{false};
};

} // namespace zeltra
