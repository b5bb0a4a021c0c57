#pragma once

namespace zeltra
{

// Process-wide allocator tuning, called first thing by every executable.
// Each store operation opens a connection whose page cache is freed on close;
// without a margin the heap is trimmed and grown back every second, and the
// kernel pays for unmapping and faulting the same pages again.
void regler_allocateur();

// Hands the free pages of the heap back to the system: for a long-running
// program once it has settled (after its start, and between ticks that come
// seldom), where the margin above would stay resident while it sleeps.
void rendre_memoire_libre();

} // namespace zeltra
