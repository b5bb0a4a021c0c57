/*
 * Copies argv as it stands, program name first, without any conversion.
 */
#include "cli/ArgumentsProgramme.h"

namespace zeltra
{

std::vector<std::string> arguments_programme(int argc, char** argv)
{
    return {argv, argv + argc};
}

} // namespace zeltra
