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
    // `arret` runs on the GUI thread with the signal number.
    explicit ArretSurSignal(std::function<void(int signal)> arret);
    ~ArretSurSignal();
    ArretSurSignal(const ArretSurSignal&) = delete;
    ArretSurSignal& operator=(const ArretSurSignal&) = delete;

private:
    struct Interne;
    std::unique_ptr<Interne> interne_;
};

} // namespace zeltra
