#pragma once

#include "platform/bibliotheques/ModuleCharge.h"

// Types and constants only: the library itself is opened at run time.
#include <portaudio.h>

#include <mutex>
#include <string>

namespace zeltra
{

// The few PortAudio functions the recorder uses, found in libportaudio at run
// time. One copy per process, loaded on first use and never unloaded.
class BibliothequePortAudio
{
public:
    // The process's copy, or null when the library or one of its functions is
    // missing.
    static const BibliothequePortAudio* charger();

    // PortAudio in use from construction to destruction (its own counter lets
    // several overlap, from any thread: its start and stop are serialised
    // here, as PortAudio's own are not thread-safe). `pret` is false, with
    // `erreur` set, when it could not start.
    class Session
    {
    public:
        explicit Session(const BibliothequePortAudio& pa);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        bool pret() const { return erreur_ == paNoError; }
        PaError erreur() const { return erreur_; }

    private:
        const BibliothequePortAudio& pa_;
        PaError erreur_;
    };

    std::string texte(PaError erreur) const;

    decltype(&Pa_Initialize) initialiser = nullptr;
    decltype(&Pa_Terminate) terminer = nullptr;
    decltype(&Pa_GetErrorText) texte_erreur = nullptr;
    decltype(&Pa_GetDeviceCount) nombre_peripheriques = nullptr;
    decltype(&Pa_GetDeviceInfo) peripherique = nullptr;
    decltype(&Pa_GetDefaultInputDevice) entree_par_defaut = nullptr;
    decltype(&Pa_OpenStream) ouvrir = nullptr;
    decltype(&Pa_StartStream) demarrer = nullptr;
    decltype(&Pa_StopStream) arreter = nullptr;
    decltype(&Pa_AbortStream) interrompre = nullptr;
    decltype(&Pa_CloseStream) fermer = nullptr;

private:
    BibliothequePortAudio();
    bool complete() const;

    ModuleCharge module_;
    mutable std::mutex debut_fin_;
};

} // namespace zeltra
