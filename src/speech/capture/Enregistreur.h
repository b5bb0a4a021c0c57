#pragma once

#include "platform/processus/ProcessusEnfant.h"
#include "speech/capture/EnregistreurPortAudio.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace zeltra
{

// The recorder of the dictation session: a WAV file, 16000 Hz, one channel,
// 16-bit PCM, through `arecord` on Linux when no device is chosen, through
// PortAudio otherwise. The route is chosen anew at each start. Failures are
// DicteeIndisponible with the user's message.
class Enregistreur
{
public:
    // `peripherique`: a PortAudio device index chosen in the settings.
    explicit Enregistreur(std::optional<int> peripherique = std::nullopt);
    ~Enregistreur();
    Enregistreur(const Enregistreur&) = delete;
    Enregistreur& operator=(const Enregistreur&) = delete;

    // A recording route exists: `arecord` on Linux, PortAudio elsewhere.
    bool disponible() const;

    // Starts recording; `arecord` stops by itself after `duree_max` seconds,
    // PortAudio keeps only that much.
    void demarrer(int duree_max = 15);

    // Stops and answers the path of a new temporary WAV file, which the
    // caller deletes. The recorder is idle afterwards, even when it throws.
    std::filesystem::path arreter();

    // The capture gave up by itself before any stop: `arecord` ended in
    // error, having found no device it could open. Asked while recording,
    // so that nobody waits for the longest duration to hear it failed.
    bool en_echec();

    // Releases the microphone without producing a file; never throws.
    void fermer() noexcept;

private:
    std::filesystem::path arreter_arecord();

    std::optional<int> peripherique_;
    std::optional<ProcessusEnfant> arecord_;
    std::optional<std::filesystem::path> fichier_;
    std::unique_ptr<EnregistreurPortAudio> portaudio_;
};

} // namespace zeltra
