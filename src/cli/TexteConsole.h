#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zeltra
{

// Pads to a width counted in characters rather than bytes, so accented
// values line up in the terminal.
std::string aligne_a_gauche(std::string_view texte, std::size_t largeur);

} // namespace zeltra
