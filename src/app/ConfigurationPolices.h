#pragma once

namespace zeltra
{

// Reads the system's font configuration, as the toolkit does on the note's
// first font request. Safe on any thread, once the program has started; a
// second call costs nothing.
void charger_configuration_polices() noexcept;

} // namespace zeltra
