#pragma once

#include "ui/PosteGui.h"

#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>

class QWidget;

namespace zeltra
{

class FenetreNote;
class SessionDictee;

// The microphone button of the note: a first press starts recording (after
// offering the voice model when Vosk lacks it), a second press or the
// automatic stop hands the recording to a worker that transcribes it, and
// the text lands in the entry as if typed. GUI thread, but for the worker.
class FluxDictee
{
public:
    struct Liens {
        // The note: listening indicator, entry and status line.
        FenetreNote& fenetre;
        // Parent of the voice model dialog.
        QWidget* parent;
        std::filesystem::path donnees;
        PosteGui poste;
        // Reloads the configuration, the dictation session's parts included.
        std::function<void()> recharger;
        // Opens the voice model dialog with its outcome callback.
        std::function<void(std::function<void(bool)>)> proposer_modele;
    };

    FluxDictee(std::shared_ptr<SessionDictee> session, Liens liens);

    // A press of the microphone, or its repetition after a model install.
    void micro();
    // The automatic stop: a second press if still recording.
    void fin_auto_dictee();

private:
    void demarrer();
    void surveiller();
    // `transcription`: the indicator says the recording is being
    // transcribed; not for a capture that failed, which has nothing to say.
    void finir_dictee(bool transcription = true);
    void fin_de_finition();

    std::shared_ptr<SessionDictee> session_;
    Liens liens_;
    QTimer arret_auto_;
    // While recording: a capture that gave up at its start ends the
    // dictation at once instead of listening until the longest duration.
    QTimer surveillance_;
    // From the stop until the worker's outcome is shown: the recorder may
    // not have stopped yet, so a press then starts nothing.
    bool finition_ = false;
    // While the voice model dialog runs, its outcome presses again itself.
    bool modele_propose_ = false;
};

} // namespace zeltra
