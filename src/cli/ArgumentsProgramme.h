#pragma once

#include <string>
#include <vector>

namespace zeltra
{

// The program's arguments in UTF-8, its name first. Windows hands main()
// its arguments in the legacy code page, which loses what it cannot show.
std::vector<std::string> arguments_programme(int argc, char** argv);

} // namespace zeltra
