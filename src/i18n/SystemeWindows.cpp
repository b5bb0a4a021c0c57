/*
 * Reduces the user's Windows interface language to a supported code, or to an empty string that
 * detection skips.
 */
#include "i18n/Systeme.h"

#include <windows.h>

#include <string>

namespace zeltra::systeme_i18n
{

std::optional<std::string> langue_interface()
{
    switch (GetUserDefaultUILanguage() & 0xFF) {
    case 12:
        return "fr";
    case 9:
        return "en";
    case 10:
        return "es";
    default:
        return "";
    }
}

} // namespace zeltra::systeme_i18n
