#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zeltra::test
{

// The whole file as bytes; empty when it cannot be read.
inline std::string lire_fichier(const std::filesystem::path& chemin)
{
    std::ifstream flux(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    return contenu.str();
}

} // namespace zeltra::test
