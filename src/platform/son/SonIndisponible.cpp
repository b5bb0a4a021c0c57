#include "platform/son/SonIndisponible.h"

#include "log/Journal.h"

#include <atomic>

namespace zeltra
{

void signaler_son_indisponible(std::string_view raison) noexcept
{
    static std::atomic_flag deja_dit;
    if (deja_dit.test_and_set())
        return;
    try {
        journal().info("son d'alerte indisponible : {}", raison);
    } catch (...) {
        // Without a log there is no one left to tell.
    }
}

} // namespace zeltra
