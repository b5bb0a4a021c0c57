// The real executable, as a terminal or a script starts it: no display, its
// own home, checked by standard output, standard error and exit status.
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace
{

struct Sortie {
    int statut;
    std::string texte;
};

Sortie lancer(const std::string& arguments)
{
    const char* exe = std::getenv("ZM_EXECUTABLE");
    if (exe == nullptr)
        throw std::runtime_error("ZM_EXECUTABLE is not set");
    const std::string commande = std::string{"env -u DISPLAY -u WAYLAND_DISPLAY '"} + exe + "' " + arguments + " 2>&1";
    FILE* flux = ::popen(commande.c_str(), "r");
    std::string texte;
    std::array<char, 512> tampon{};
    while (std::fgets(tampon.data(), tampon.size(), flux) != nullptr)
        texte += tampon.data();
    const int statut = ::pclose(flux);
    return {WEXITSTATUS(statut), texte};
}

} // namespace

TEST(Processus, StatusesOfTheRealProgramWithoutDisplay)
{
    zeltra::test::RepertoireTemporaire home;
    ::setenv("HOME", home.chemin().c_str(), 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        ::unsetenv(variable);

    EXPECT_EQ(lancer("version").texte, "Zeltra Memo 0.5.1\n");
    const auto note = lancer("note appeler Jean dans 2 min");
    EXPECT_EQ(note.statut, 0) << note.texte;
    const auto liste = lancer("liste");
    EXPECT_EQ(liste.statut, 0);
    EXPECT_NE(liste.texte.find("appeler Jean"), std::string::npos);
    EXPECT_EQ(lancer("inconnue").statut, 2);
    EXPECT_EQ(lancer("terminer loc_absent").statut, 1);

    std::ofstream(home / ".local/share/zeltra-memo/pinola.sqlite3", std::ios::trunc) << "abîmé";
    const auto illisible = lancer("liste");
    EXPECT_EQ(illisible.statut, 4);
    EXPECT_NE(illisible.texte.find("n'est pas lisible"), std::string::npos);
    // The note opens the store itself, and says the same before any window.
    for (const char* arguments : {"run", ""}) {
        const auto note = lancer(arguments);
        EXPECT_EQ(note.statut, 4) << arguments;
        EXPECT_EQ(note.texte, illisible.texte) << arguments;
    }
    EXPECT_EQ(lancer("chemins").statut, 0);
}
