#pragma once

#include "support/Environnement.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zeltra::test
{

// The bytes ending each line of the log.
inline constexpr std::size_t FIN_DE_LIGNE = SOUS_WINDOWS ? 2 : 1;

// The lines of a log file, without their line ends (CR LF on Windows); none
// when it is absent.
inline std::vector<std::string> lignes(const std::filesystem::path& fichier)
{
    std::vector<std::string> resultat;
    std::ifstream flux(fichier, std::ios::binary);
    for (std::string ligne; std::getline(flux, ligne);) {
        if (ligne.ends_with('\r'))
            ligne.pop_back();
        resultat.push_back(ligne);
    }
    return resultat;
}

} // namespace zeltra::test
