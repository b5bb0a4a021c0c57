#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zeltra
{

// Column layout for the terminal, counted in characters rather than bytes so
// accented bodies line up and are never cut inside a character.
std::string premiers_caracteres(std::string_view texte, std::size_t nombre);
std::string aligne_a_gauche(std::string_view texte, std::size_t largeur);

} // namespace zeltra
