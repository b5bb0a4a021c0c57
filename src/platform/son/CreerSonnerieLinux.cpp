/*
 * Builds the libcanberra ringer, whose constructor starts its worker thread before any ring.
 */
#include "platform/son/CreerSonnerie.h"
#include "platform/son/SonnerieCanberra.h"

namespace zeltra
{

std::unique_ptr<Sonnerie> creer_sonnerie()
{
    return std::make_unique<SonnerieCanberra>();
}

} // namespace zeltra
