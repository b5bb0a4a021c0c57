/*
 * Reports no interface language, leaving detection to the environment and process locale.
 */
#include "i18n/Systeme.h"

namespace zeltra::systeme_i18n
{

std::optional<std::string> langue_interface()
{
    return std::nullopt;
}

} // namespace zeltra::systeme_i18n
