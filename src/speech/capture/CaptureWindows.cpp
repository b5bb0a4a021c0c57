#include "speech/capture/CaptureSysteme.h"
#include "speech/capture/RendreMemoire.h"

namespace zeltra
{

namespace capture_systeme
{

bool avec_arecord()
{
    return false;
}

std::optional<std::filesystem::path> arecord()
{
    return std::nullopt;
}

} // namespace capture_systeme

void rendre_memoire() noexcept
{
    // The Windows heap gives freed blocks back by itself.
}

} // namespace zeltra
