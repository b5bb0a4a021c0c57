#pragma once

#include <functional>
#include <memory>

namespace zeltra
{

// SIGTERM and SIGINT reach the main loop through a self-pipe: the handler
// only writes the signal number, and the GUI thread reads it and asks the
// loop to stop. Never calls Qt from the handler.
class ArretSurSignal
{
public:
    // `arret` runs on the GUI thread with the signal number. `arret_immediat`
    // serves instead where the system ends the process as soon as the call
    // returns (the end of a Windows session): it must finish the stop itself.
    explicit ArretSurSignal(std::function<void(int signal)> arret, std::function<void(int signal)> arret_immediat = {});
    ~ArretSurSignal();
    ArretSurSignal(const ArretSurSignal&) = delete;
    ArretSurSignal& operator=(const ArretSurSignal&) = delete;

private:
    struct Interne;
    std::unique_ptr<Interne> interne_;
};

} // namespace zeltra
