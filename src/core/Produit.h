#pragma once

namespace zeltra
{

// The product's identity, shared by every layer (the export file, the
// command line, the window titles).
inline constexpr const char* NOM_PRODUIT = "Zeltra Memo";
inline constexpr const char* ID_PRODUIT = "zeltra-memo";
inline constexpr const char* VERSION = "0.5.1";

} // namespace zeltra
