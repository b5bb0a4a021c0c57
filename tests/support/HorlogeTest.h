/*
 * Provides a clock set by hand, whose instant is shared with the functions it hands out.
 */
#pragma once

#include "core/record/Temps.h"

#include <memory>

namespace zeltra::test
{

// A clock that only moves when the test says so.
class HorlogeTest
{
public:
    explicit HorlogeTest(Instant depart) : instant_(std::make_shared<Instant>(depart)) {}
    // The text must be a valid ISO instant, as the parsed result is dereferenced unchecked.
    explicit HorlogeTest(const char* iso_depart) : HorlogeTest(*depuis_iso(iso_depart)) {}

    Horloge horloge() const
    {
        // Captures the pointer, not the instant: later calls to avancer() or regler() are seen,
        // even through copies, and the function may outlive this object.
        return [instant = instant_] { return *instant; };
    }
    Instant operator()() const { return *instant_; }
    void avancer(std::chrono::microseconds duree) { *instant_ += duree; }
    void regler(Instant instant) { *instant_ = instant; }

private:
    std::shared_ptr<Instant> instant_;
};

} // namespace zeltra::test
