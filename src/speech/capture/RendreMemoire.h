#pragma once

namespace zeltra
{

// Hands back to the system the memory that the C library keeps after the
// recognition engine freed it, so the process's size comes down again after
// each transcription. Does nothing where the C library returns it by itself.
void rendre_memoire() noexcept;

} // namespace zeltra
