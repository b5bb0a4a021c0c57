#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

// A UTC instant. Sub-second precision is kept in memory; stored texts drop it.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// A clock handed to whatever needs "now", so tests can pin time.
using Horloge = std::function<Instant()>;

Instant maintenant_utc();

// "YYYY-MM-DDTHH:MM:SSZ"; fractions of a second are dropped, not rounded.
std::string iso(Instant moment);
std::optional<std::string> iso(const std::optional<Instant>& moment);

// Reads any ISO 8601 date or date-time (extended or basic form, "T" or a space
// between date and time, optional fraction and offset, "Z" for UTC). Text
// without an offset is UTC; a date alone is midnight UTC. Unreadable text gives
// nullopt, never a failure.
std::optional<Instant> depuis_iso(std::string_view texte);
std::optional<Instant> depuis_iso(const std::optional<std::string>& texte);
inline std::optional<Instant> depuis_iso(const std::string& texte)
{
    return depuis_iso(std::string_view{texte});
}
inline std::optional<Instant> depuis_iso(const char* texte)
{
    return depuis_iso(std::string_view{texte});
}

} // namespace zeltra
