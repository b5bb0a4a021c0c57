#pragma once

namespace zeltra
{

// Process-wide allocator tuning, called first thing by every executable.
// Each store operation opens a connection whose page cache is freed on close;
// without a margin the heap is trimmed and grown back every second, and the
// kernel pays for unmapping and faulting the same pages again.
void regler_allocateur();

} // namespace zeltra
