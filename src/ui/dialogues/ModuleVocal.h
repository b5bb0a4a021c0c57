#pragma once

#include "speech/modele/TelechargementModele.h"

#include <filesystem>
#include <functional>

class QWidget;

namespace zeltra
{

// Asks whether the French voice model may be downloaded, announcing its
// size; on yes, downloads it on a worker behind a progress window that can
// cancel it. `apres` gets true once the model is installed, false when the
// user declined or cancelled or the download failed (after its error box);
// it runs exactly once, on the GUI thread. Returns at once: nothing here
// waits on the GUI thread. `telechargement` carries the address and the
// expected digest; its progress and cancel are the dialog's own.
void proposer_module_vocal(QWidget* parent, const std::filesystem::path& donnees, std::function<void(bool)> apres,
                           OptionsModele telechargement = {});

// The same without the question, for a user who already said yes where the
// size was shown: the progress window opens at once.
void telecharger_module_vocal(QWidget* parent, const std::filesystem::path& donnees, std::function<void(bool)> apres,
                              OptionsModele telechargement = {});

} // namespace zeltra
