#pragma once

#include "platform/son/Sonnerie.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace zeltra
{

struct OptionsCanberra {
    // The library's file, the system's way: lib<bibliotheque>.so.<version>.
    std::string bibliotheque = "canberra";
    int version = 0;
    // How long the destructor waits for the worker thread to end. A sound
    // server that accepted the connection but never answers holds it inside
    // libpulse (30 s there): past this the thread is left to end on its own.
    std::chrono::milliseconds arret_max{2000};
};

// The alert sound through libcanberra: the desktop's sound theme's
// "alarm-clock-elapsed" as an event sound (the desktop's alert volume and
// mute apply), else the sound shipped with the program. The library is
// opened (dlopen, never linked) on the first ring.
//
// Every call into the library happens on a worker thread the object owns;
// `sonner` only posts a ring to it and returns. A ring posted while another
// one waits is the same ring. When the sound cannot be played (no library, no
// server, no device) the log says so once per process, and the next ring
// tries again. A connection its sound server dropped (restarted, say) is made
// again within the same ring.
//
// Destruction asks the thread to stop (a ring not started yet is dropped, a
// sound playing is cut) and waits at most `arret_max` for it. A thread still
// held by the library then is detached: it owns everything it uses (the
// library's context, the state it shares with the object), ends by itself
// once the library lets it go, and is never joined.
class SonnerieCanberra final : public Sonnerie
{
public:
    explicit SonnerieCanberra(OptionsCanberra options = {});
    ~SonnerieCanberra() override;

    void sonner() override;

    // Waits at most `delai` until every ring posted so far has been handed to
    // the library (its sound started, or its failure logged); true then. For
    // the tests and their probes: the application never needs to know.
    bool attendre_repos(std::chrono::milliseconds delai);

private:
    // The worker's state, shared with the thread, which may outlive the object.
    struct Etat;

    std::shared_ptr<Etat> etat_;
    std::jthread fil_;
};

} // namespace zeltra
