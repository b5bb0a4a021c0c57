#pragma once

#include <spdlog/common.h>
#include <spdlog/formatter.h>

#include <memory>
#include <string_view>

namespace zeltra
{

// The name a log line gives each level: INFO, WARNING, ERROR, CRITICAL (and
// DEBUG, TRACE for levels the file never receives).
std::string_view nom_niveau(spdlog::level::level_enum niveau);

// The layout of every log line: local date and time with milliseconds after
// a comma, the level name, the logger name and a colon, then the message:
// "2026-09-08 14:00:00,123 INFO pinola: prêt".
std::unique_ptr<spdlog::formatter> format_ligne();

} // namespace zeltra
