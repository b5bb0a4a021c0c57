#include "platform/Allocateur.h"

#include <malloc.h>

namespace zeltra
{

void regler_allocateur()
{
    // Nothing to tune: the Windows heap keeps freed blocks committed up to
    // its own decommit threshold (far above a connection's page cache) and
    // its low-fragmentation front end is on by default, so the heap is not
    // trimmed and grown back at every store operation.
}

void rendre_memoire_libre()
{
    _heapmin();
}

} // namespace zeltra
