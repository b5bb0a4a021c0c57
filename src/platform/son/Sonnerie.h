#pragma once

namespace zeltra
{

// The alert sound. Playing never waits on the caller's thread and never
// throws: a machine without sound only loses the sound.
class Sonnerie
{
public:
    Sonnerie() = default;
    virtual ~Sonnerie() = default;
    Sonnerie(const Sonnerie&) = delete;
    Sonnerie& operator=(const Sonnerie&) = delete;

    // Starts the alarm sound once and returns at once. What it needs is
    // loaded on the first call, so start-up pays nothing.
    virtual void sonner() = 0;
};

} // namespace zeltra
