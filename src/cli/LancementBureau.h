#pragma once

#include <filesystem>
#include <ostream>

namespace zeltra
{

// Starts the desktop note's executable and answers the command's exit status:
// on POSIX it replaces this process, so only a failure returns; on Windows,
// where nothing replaces a process, it is started on its own and 0 tells it
// was. A failure is told on `erreurs`.
int lancer_bureau(const std::filesystem::path& bureau, std::ostream& erreurs);

} // namespace zeltra
