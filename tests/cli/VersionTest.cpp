/*
 * Runs the executable named by ZM_EXECUTABLE through a shell and compares its exit status and
 * whole standard output with the product constants.
 */
#include "core/Produit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs the real executable and returns its standard output and exit status.
std::pair<std::string, int> lancer(const std::string& arguments)
{
    const char* exe = std::getenv("ZM_EXECUTABLE");
    if (exe == nullptr)
        throw std::runtime_error("ZM_EXECUTABLE is not set");
    // The quotes keep a path with spaces in one piece, while the arguments are still split by the
    // shell. Standard error is dropped and so never reaches the comparison.
    FILE* flux = ::popen((std::string{"'"} + exe + "' " + arguments + " 2>/dev/null").c_str(), "r");
    std::string sortie;
    std::array<char, 256> tampon{};
    while (std::fgets(tampon.data(), tampon.size(), flux) != nullptr)
        sortie += tampon.data();
    const int statut = ::pclose(flux);
    return {sortie, WEXITSTATUS(statut)};
}

} // namespace

TEST(LigneDeCommande, VersionPrintsNameAndVersion)
{
    const auto [sortie, statut] = lancer("version");
    EXPECT_EQ(statut, 0);
    EXPECT_EQ(sortie, std::string{zeltra::NOM_PRODUIT} + " " + zeltra::VERSION + "\n");
}
