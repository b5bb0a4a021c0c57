#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zeltra
{

// Pads to a width counted in characters rather than bytes, so accented
// values line up in the terminal.
std::string aligne_a_gauche(std::string_view texte, std::size_t largeur);

// Stored text made safe to print: a reminder may come from a server, and
// a control character in it could move the cursor, recolour or retitle the
// terminal, or break a one-line listing. Every C0 control and DEL shows as
// "\x1b", every C1 control as "\u009b" (tabs and line feeds included); any
// ill-formed UTF-8 shows as U+FFFD. Other text, accents and emoji
// included, is kept as it is.
std::string affichable(std::string_view texte);

} // namespace zeltra
