#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zeltra::test
{

// The lines of a log file, without their line feeds; none when it is absent.
inline std::vector<std::string> lignes(const std::filesystem::path& fichier)
{
    std::vector<std::string> resultat;
    std::ifstream flux(fichier, std::ios::binary);
    for (std::string ligne; std::getline(flux, ligne);)
        resultat.push_back(ligne);
    return resultat;
}

} // namespace zeltra::test
