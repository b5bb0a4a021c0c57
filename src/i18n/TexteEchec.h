#pragma once

#include <exception>
#include <string>

namespace zeltra
{

// A failure as the user reads it: the system's own failures by their message
// key, in the language in force; any other failure's own text.
std::string texte_pour_utilisateur(const std::exception& echec);

} // namespace zeltra
