#include "log/Journal.h"
#include "platform/bibliotheques/ModuleCharge.h"
#include "platform/processus/ProcessusEnfant.h"
#include "speech/capture/CaptureSysteme.h"
#include "speech/capture/RendreMemoire.h"

namespace zeltra
{

namespace capture_systeme
{

bool avec_arecord()
{
    return true;
}

std::optional<std::filesystem::path> arecord()
{
    return chercher_programme("arecord");
}

} // namespace capture_systeme

void rendre_memoire() noexcept
{
    // Looked up rather than called: a C library other than glibc has no such function.
    static const ModuleCharge libc("c", 6);
    using Fonction = int (*)(std::size_t);
    const auto malloc_trim = libc.fonction<Fonction>("malloc_trim");
    if (malloc_trim == nullptr) {
        journal(JOURNAL_DICTEE).debug("malloc_trim indisponible");
        return;
    }
    malloc_trim(0);
}

} // namespace zeltra
