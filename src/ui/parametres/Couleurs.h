#pragma once

// The colours every settings tab and the first-run assistant use.
namespace zeltra::couleurs
{

inline constexpr const char* VERT = "#2E7D32";   // success
inline constexpr const char* ROUGE = "#B3261E";  // failure
inline constexpr const char* GRIS = "#555";      // secondary, explanatory
inline constexpr const char* ORANGE = "#8a6d00"; // warnings
inline constexpr const char* LIEN = "#1F5278";   // links

} // namespace zeltra::couleurs
