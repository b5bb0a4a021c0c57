#pragma once

#include "core/record/Temps.h"

#include <optional>
#include <string>

namespace zeltra
{

// "today at 14:30", "tomorrow at 09:05", "March 9 at 18:00" in the current
// language, from the local wall clock. Month names come from the message
// files, never from the system locale, which may speak another language.
std::string quand_lisible(const std::optional<Instant>& moment,
                          const std::optional<Instant>& maintenant = std::nullopt);

// The local time of an instant as "%H:%M" ("09:05").
std::string heure_minute(Instant moment);

// The local time of an instant as a sentence of the current language writes
// it ("15h30" in French, "15:30" in English), for the parser to read back.
std::string heure_dans_phrase(Instant moment);

} // namespace zeltra
