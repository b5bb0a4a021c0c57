#pragma once

#include "support/RepertoireTemporaire.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Linux only: a real sound server of the tests' own, and what it heard.
namespace zeltra::test
{

// Environment variables, as pairs (name, value).
using VariablesSon = std::vector<std::pair<std::string, std::string>>;

// What `sox <file> -n stat` tells of a sound file, amplitudes from 0 to 1
// (full scale). Digital silence measures exactly 0.
struct MesureSon {
    double duree = 0;   // seconds
    double rms = 0;     // RMS amplitude
    double maximum = 0; // maximum amplitude (the highest sample)
    double minimum = 0; // minimum amplitude (the lowest sample, negative)
};

// Measures a sound file with sox. Throws std::runtime_error, with sox's
// words, when it cannot.
MesureSon mesurer_son(const std::filesystem::path& fichier);

// A private PulseAudio server in a temporary folder, its only output a null
// sink whose monitor can be recorded: the sound a client plays there can be
// heard and measured, and nothing reaches the machine's speakers or the
// session's own server. Clients are pointed at it by the environment
// (`environnement`): PULSE_SERVER names its socket, and PULSE_CLIENTCONFIG a
// client configuration with autospawn off, so that a client that misses the
// server never starts one of the user's.
//
// The constructor returns once the server accepts connections (at most 10 s)
// and throws std::runtime_error with the server's log otherwise. The
// destructor stops the recorder and the server, each within a few seconds
// (killed past that), and removes the folder: no process is left. The
// processes are also killed if the test process dies; that is tied to the
// thread that made the object, which must live as long as it (a test's body
// does).
//
// Needs pulseaudio, parecord and pactl (pulseaudio, pulseaudio-utils) and
// sox on PATH.
class ServeurSonDeTest
{
public:
    // The null sink; its monitor is "zm_test.monitor".
    static constexpr const char* SORTIE = "zm_test";

    ServeurSonDeTest();
    ~ServeurSonDeTest();
    ServeurSonDeTest(const ServeurSonDeTest&) = delete;
    ServeurSonDeTest& operator=(const ServeurSonDeTest&) = delete;

    const std::filesystem::path& dossier() const { return dossier_.chemin(); }
    // The server's socket.
    std::filesystem::path prise() const { return dossier() / "native"; }
    // PULSE_SERVER's value for a client: "unix:<socket>".
    std::string adresse() const;

    // What a client process needs in its environment: PULSE_SERVER and
    // PULSE_CLIENTCONFIG.
    VariablesSon environnement() const;
    // The same as "NAME=value" words, to put after env(1) before a program.
    std::vector<std::string> affectations() const;
    // Sets them in this process, for its own clients and the children it
    // starts afterwards. Not undone by the destructor.
    void definir_dans_ce_processus() const;

    // Starts recording the null sink's monitor into a new WAV file in the
    // folder (16-bit, stereo, 44100 Hz). Returns once the recorder's stream is
    // on the server and the first of its sound is in the file (at most 10 s;
    // about 2 s on an idle server), so that nothing played afterwards is
    // missed; throws otherwise.
    void commencer_enregistrement();
    // Stops the recorder (at most 5 s; killed past that) and gives its file.
    // What was played in the last 50 ms may be missing from it.
    std::filesystem::path arreter_enregistrement();
    // arreter_enregistrement, then mesurer_son on its file.
    MesureSon arreter_et_mesurer();

    // What the server and the recorder wrote, for failure messages.
    std::string journal_serveur() const;
    std::string journal_enregistreur() const;

private:
    RepertoireTemporaire dossier_;
    long serveur_ = -1;
    long enregistreur_ = -1;
    int enregistrements_ = 0;
    std::filesystem::path fichier_;
};

// An environment without any sound output, for a client that must find none:
// PULSE_SERVER at a socket nobody listens on, the same client configuration
// without autospawn, and ALSA reading an empty configuration, so it knows no
// device at all. Its files are written in `dossier`.
VariablesSon environnement_sans_son(const std::filesystem::path& dossier);

} // namespace zeltra::test
