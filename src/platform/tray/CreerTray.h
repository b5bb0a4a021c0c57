#pragma once

#include "platform/FileCommandes.h"
#include "platform/tray/Tray.h"

#include <filesystem>
#include <memory>

namespace zeltra
{

// The system tray with the icon image at `icone` and the menu's words going
// to `puits`; the null tray, with one INFO line, when this desktop has no
// notification area, the image cannot be read or there is no QApplication.
// GUI thread only.
std::unique_ptr<Tray> creer_tray(const std::filesystem::path& icone, PuitsCommandes puits);

} // namespace zeltra
