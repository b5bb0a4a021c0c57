#include "platform/Allocateur.h"

#include <malloc.h>

namespace zeltra
{

void regler_allocateur()
{
    // A few megabytes kept at the top of the heap: small against the note's
    // footprint, large enough for a connection's cache.
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    mallopt(M_TOP_PAD, 1024 * 1024);
}

void rendre_memoire_libre()
{
    // Every thread's arena, and the free pages inside the heap as well as at its top.
    malloc_trim(0);
}

} // namespace zeltra
