#pragma once

#include "speech/capture/BibliothequePortAudio.h"

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zeltra
{

// Records the microphone through PortAudio: 16000 Hz, one channel, 16-bit
// samples, kept in memory and written to a WAV file at the stop. One
// recording per object; the stream is aborted if the object goes first.
class EnregistreurPortAudio
{
public:
    // `peripherique`: a PortAudio device index, or PortAudio's default input.
    explicit EnregistreurPortAudio(std::optional<int> peripherique = std::nullopt);
    ~EnregistreurPortAudio();
    EnregistreurPortAudio(const EnregistreurPortAudio&) = delete;
    EnregistreurPortAudio& operator=(const EnregistreurPortAudio&) = delete;

    // PortAudio loads and lists at least one device with input channels.
    bool disponible() const;

    // Throws DicteeIndisponible: PortAudio missing, or the stream cannot be
    // opened or started.
    void demarrer(int duree_max = 15);

    // Stops and answers a new temporary WAV file holding at most `duree_max`
    // seconds. Throws DicteeIndisponible: nothing recording, or too little sound.
    std::filesystem::path arreter();

    // Drops the stream and what it captured, ignoring failures.
    void interrompre() noexcept;

private:
    static int rappel(const void* entree, void* sortie, unsigned long images, const PaStreamCallbackTimeInfo* temps,
                      PaStreamCallbackFlags drapeaux, void* moi);
    void fermer_flux(bool abandon) noexcept;

    std::optional<int> peripherique_;
    const BibliothequePortAudio* pa_ = nullptr;
    std::optional<BibliothequePortAudio::Session> session_;
    PaStream* flux_ = nullptr;
    int duree_max_ = 15;

    // Filled on PortAudio's audio thread, read on the stopping one.
    std::mutex mutex_;
    std::vector<std::string> blocs_;
    std::size_t octets_ = 0;
    std::size_t octets_max_ = 0;
};

} // namespace zeltra
