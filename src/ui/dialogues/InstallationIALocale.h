#pragma once

#include "ai/locale/IALocale.h"

#include <filesystem>
#include <functional>

class QWidget;

namespace zeltra
{

// Shows what installing the local AI means (model, download size, memory,
// disk, licences, origins) and, once the user presses Install, installs it
// on a worker behind a progress bar. Returns at once; the window is not
// modal. `apres` runs on the GUI thread: false when the user gives up
// (Later or closing the window) or after the error box of a failure, true
// after the box telling it is installed, which may still come after Later
// when the last block was already in. A cancellation after Later reports
// nothing more. `sources` names the download origins and digests.
void proposer_ia_locale(QWidget* root, const std::filesystem::path& data_dir, std::function<void(bool)> apres,
                        SourcesIALocale sources = {});

} // namespace zeltra
