#pragma once

#include <optional>
#include <string_view>

namespace zeltra
{

// The message file of a language as it was at build time (the source is
// generated from fr.json, en.json and es.json), or nothing for another code.
std::optional<std::string_view> messages_integres(std::string_view code);

} // namespace zeltra
