#pragma once

#include <filesystem>
#include <optional>

// What the capture needs of the system it runs on, in the files named after it.
namespace zeltra::capture_systeme
{

// Whether this system records through the ALSA `arecord` program at all.
bool avec_arecord();

// Where `arecord` is found on the search path; always absent where the
// system does not record through it.
std::optional<std::filesystem::path> arecord();

} // namespace zeltra::capture_systeme
