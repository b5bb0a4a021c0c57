#pragma once

#include "platform/son/Sonnerie.h"

#include <memory>

namespace zeltra
{

// The system's alert sound: the sound theme through libcanberra on Linux,
// the shipped WAV through the system's player on Windows.
std::unique_ptr<Sonnerie> creer_sonnerie();

} // namespace zeltra
