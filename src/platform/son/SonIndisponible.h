#pragma once

#include <string_view>

namespace zeltra
{

// Tells the application's log, at INFO, that the alert sound cannot be
// played: "son d'alerte indisponible : <raison>". Only the first call of the
// process writes, so a machine without sound gets one line, not one per
// ring. Safe from any thread; never throws.
void signaler_son_indisponible(std::string_view raison) noexcept;

} // namespace zeltra
