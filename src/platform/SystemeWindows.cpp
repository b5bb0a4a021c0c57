/*
 * Answers with the "win32" key and the ".exe" suffix.
 */
#include "platform/Systeme.h"

namespace zeltra
{

std::string_view cle_systeme()
{
    return "win32";
}

std::string_view suffixe_executable()
{
    return ".exe";
}

} // namespace zeltra
