#pragma once

#include "core/record/Temps.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace zeltra
{

// Why a Reveil woke its owner.
enum class CauseReveil {
    // The moment armed came, or the wall clock was set (which may have moved
    // any moment past): whatever waits on the wall clock is due for a look.
    Heure,
    // One of the watched files was written, created or replaced.
    Fichier,
};

// Lets a long-running program sleep until something it waits for may have
// happened, instead of looking every second: a moment of the wall clock
// (kept across a suspend, whose resume past it wakes at once, and across the
// clock being set) and writes to a few files by other processes. It calls
// `signal` from a thread of its own; the owner hands it on to its own.
class Reveil
{
public:
    using Signal = std::function<void(CauseReveil)>;

    // Watches `fichiers`, present or not yet; their folders must exist.
    // Throws ErreurPlateforme when the system refuses a timer or a watch.
    Reveil(const std::vector<std::filesystem::path>& fichiers, Signal signal);
    ~Reveil();
    Reveil(const Reveil&) = delete;
    Reveil& operator=(const Reveil&) = delete;

    // The next moment to wake at, replacing the one before; a moment already
    // past wakes at once. Any thread.
    void armer(Instant moment);

private:
    struct Systeme;
    std::unique_ptr<Systeme> systeme_;
};

} // namespace zeltra
