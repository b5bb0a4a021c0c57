/*
 * Answers with the "linux" key and an empty executable suffix.
 */
#include "platform/Systeme.h"

namespace zeltra
{

std::string_view cle_systeme()
{
    return "linux";
}

std::string_view suffixe_executable()
{
    return {};
}

} // namespace zeltra
