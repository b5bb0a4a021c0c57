/*
 * Builds the spdlog formatter for log lines, with a custom flag that takes its level names from
 * nom_niveau.
 */
#include "log/FormatLigne.h"

#include <spdlog/pattern_formatter.h>

namespace zeltra
{
namespace
{

// spdlog's own names are lower case and abbreviated ("warn"); the file keeps
// the names its readers and tools already expect.
class DrapeauNiveau final : public spdlog::custom_flag_formatter
{
public:
    void format(const spdlog::details::log_msg& message, const std::tm&, spdlog::memory_buf_t& sortie) override
    {
        const std::string_view nom = nom_niveau(message.level);
        sortie.append(nom.data(), nom.data() + nom.size());
    }

    // spdlog clones a formatter with its flags when it needs another copy; this flag has no state,
    // so a new one is equivalent.
    std::unique_ptr<custom_flag_formatter> clone() const override { return std::make_unique<DrapeauNiveau>(); }
};

} // namespace

std::string_view nom_niveau(spdlog::level::level_enum niveau)
{
    switch (niveau) {
    case spdlog::level::trace:
        return "TRACE";
    case spdlog::level::debug:
        return "DEBUG";
    case spdlog::level::info:
        return "INFO";
    case spdlog::level::warn:
        return "WARNING";
    case spdlog::level::err:
        return "ERROR";
    case spdlog::level::critical:
        return "CRITICAL";
    default:
        // Also reached by spdlog's "off", which is a threshold rather than the level of a line.
        return "NOTSET";
    }
}

std::unique_ptr<spdlog::formatter> format_ligne()
{
    auto format =
        std::make_unique<spdlog::pattern_formatter>(spdlog::pattern_time_type::local, spdlog::details::os::default_eol);
    // The flag must be added before set_pattern, which compiles the pattern and resolves "%*" at
    // that moment.
    format->add_flag<DrapeauNiveau>('*').set_pattern("%Y-%m-%d %H:%M:%S,%e %* %n: %v");
    return format;
}

} // namespace zeltra
