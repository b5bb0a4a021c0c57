#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

// The square sizes the icon is shipped in, as zeltra-memo-<size>.png, beside
// zeltra-memo.png (the largest) and zeltra-memo.ico (Windows).
inline constexpr std::array<int, 8> TAILLES_ICONE{16, 24, 32, 48, 64, 128, 256, 512};
inline constexpr std::string_view ICONE_TRAY = "zeltra-memo-64.png";

// "zeltra-memo-<taille>.png".
std::string nom_icone(int taille);

// The first folder holding `fichier`: where an installation puts the icons
// relative to the program (<prefix>/share/zeltra-memo/icons from
// <prefix>/bin), then share/icons beside the program (a bundle), then the
// source tree's share/icons (a program run from its build tree).
std::optional<std::filesystem::path> chemin_icone(std::string_view fichier = ICONE_TRAY);

} // namespace zeltra
