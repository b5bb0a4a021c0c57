#pragma once

#include "platform/son/Sonnerie.h"

#include <filesystem>
#include <mutex>
#include <optional>

namespace zeltra
{

// The alert sound on Windows: the shipped WAV through the system's player
// (PlaySoundW, asynchronous by itself: the call returns once the sound has
// started). Without the file, or when the system cannot play it, the log says
// so once per process.
class SonnerieWindows final : public Sonnerie
{
public:
    // The shipped sound, looked for at the first ring.
    SonnerieWindows() = default;
    // That file instead.
    explicit SonnerieWindows(std::filesystem::path fichier);
    // Stops a sound still playing.
    ~SonnerieWindows() override;

    void sonner() override;

private:
    std::mutex mutex_;
    bool cherche_ = false;
    std::optional<std::filesystem::path> fichier_;
    bool joue_ = false;
};

} // namespace zeltra
