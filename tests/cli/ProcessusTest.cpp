// The real executable, as a terminal or a script starts it: no display, its
// own home, checked by standard output, standard error and exit status.
#include "support/Processus.h"
#include "support/Environnement.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

using zeltra::test::ProgrammeTermine;

// The user's folders under `home`, and no display.
zeltra::test::DossiersProgramme isoler(const std::filesystem::path& home)
{
    // These calls change the environment of the test process itself, so they must come before the
    // program is started.
    zeltra::test::retirer_variable("DISPLAY");
    zeltra::test::retirer_variable("WAYLAND_DISPLAY");
    return zeltra::test::isoler_dossiers(home);
}

// The path of the program goes in front of its arguments. With the default empty list the program
// is started without any argument, a case the first test uses as well.
ProgrammeTermine lancer(std::vector<std::string> arguments = {})
{
    const char* exe = std::getenv("ZM_EXECUTABLE");
    if (exe == nullptr)
        throw std::runtime_error("ZM_EXECUTABLE is not set");
    arguments.insert(arguments.begin(), exe);
    return zeltra::test::executer_programme(std::move(arguments));
}

// Replaces the whole configuration, so it can be called again in the same home to change language.
// The temporary stream is closed at the end of the statement, so the file is complete before the
// next start. The code is written as it is, without JSON escaping.
void choisir_langue(const zeltra::test::DossiersProgramme& dossiers, const std::string& code)
{
    std::filesystem::create_directories(dossiers.config);
    std::ofstream(dossiers.config / "config.json", std::ios::trunc) << "{\"langue\": \"" << code << "\"}";
}

} // namespace

// The steps build on each other: the note fills the store, the list reads it back, then the store
// is damaged and the same list must fail with another status.
TEST(Processus, StatusesOfTheRealProgramWithoutDisplay)
{
    zeltra::test::RepertoireTemporaire home;
    const auto dossiers = isoler(home.chemin());
    choisir_langue(dossiers, "fr");

    EXPECT_EQ(lancer({"version"}).sortie, "Zeltra Memo 0.5.1\n");
    const auto note = lancer({"note", "appeler", "Jean", "dans", "2", "min"});
    EXPECT_EQ(note.statut, 0) << note.sortie;
    const auto liste = lancer({"liste"});
    EXPECT_EQ(liste.statut, 0);
    EXPECT_NE(liste.sortie.find("appeler Jean"), std::string::npos);
    // A command line that is not understood gives 2, while a valid command naming an unknown
    // reminder gives 1.
    EXPECT_EQ(lancer({"inconnue"}).statut, 2);
    EXPECT_EQ(lancer({"terminer", "loc_absent"}).statut, 1);
    const auto chemins = lancer({"chemins"});
    EXPECT_EQ(chemins.statut, 0);
    EXPECT_NE(chemins.sortie.find((dossiers.donnees / "pinola.sqlite3").string()), std::string::npos) << chemins.sortie;

    // Truncating leaves only a few bytes that are not an SQLite database. From here on, commands
    // that need the store must return 4.
    std::ofstream(dossiers.donnees / "pinola.sqlite3", std::ios::trunc) << "abîmé";
    const auto illisible = lancer({"liste"});
    EXPECT_EQ(illisible.statut, 4);
    EXPECT_NE(illisible.sortie.find("n'est pas lisible"), std::string::npos);
    // The note opens the store itself, and says the same before any window.
    // Windows starts it detached: it tells that in its own window.
    if (!zeltra::test::SOUS_WINDOWS) {
        // The two ways to start the note, with "run" and with nothing. The number of arguments, 1
        // or 0, tells in a failure message which one it was.
        for (const auto& arguments : std::vector<std::vector<std::string>>{{"run"}, {}}) {
            const auto note = lancer(arguments);
            EXPECT_EQ(note.statut, 4) << arguments.size();
            EXPECT_EQ(note.sortie, illisible.sortie) << arguments.size();
        }
    }
    // Telling the paths must still work with a damaged store, so that the user can find the file.
    EXPECT_EQ(lancer({"chemins"}).statut, 0);
}

TEST(Processus, ManyCommandLineWritersAtOnceAreAllStored)
{
    zeltra::test::RepertoireTemporaire home;
    isoler(home.chemin());
    // The store is opened once alone before the threads start; if even that fails, the rest would
    // prove nothing.
    ASSERT_EQ(lancer({"liste"}).statut, 0);

    // Each writer runs its notes one after the other, as a script would; its
    // refusals are kept apart.
    constexpr int ECRIVAINS = 16;
    constexpr int NOTES = 20;
    // One slot per writer, sized before any thread starts and not resized afterwards, so each
    // thread writes to its own string without a lock.
    std::vector<std::string> refus(ECRIVAINS);
    std::vector<std::thread> ecrivains;
    for (int e = 0; e < ECRIVAINS; ++e) {
        // The writer's number is copied because the loop goes on changing it. The vector is taken
        // by reference and outlives the threads, which are joined below.
        ecrivains.emplace_back([e, &refus] {
            for (int n = 0; n < NOTES; ++n) {
                const auto r = lancer({"note", "écrivain " + std::to_string(e) + " note " + std::to_string(n)});
                if (r.statut != 0)
                    refus[static_cast<std::size_t>(e)] += std::to_string(r.statut) + ": " + r.sortie;
            }
        });
    }
    // The refusals may be read only once every writer has ended.
    for (auto& ecrivain : ecrivains)
        ecrivain.join();
    for (int e = 0; e < ECRIVAINS; ++e)
        EXPECT_EQ(refus[static_cast<std::size_t>(e)], "") << "writer " << e;

    const auto liste = lancer({"liste"}).sortie;
    // One line per note, 16 * 20 = 320 in all. The exact count would also reveal a note stored
    // twice, which the searches below would not.
    EXPECT_EQ(std::count(liste.begin(), liste.end(), '\n'), ECRIVAINS * NOTES);
    for (int e = 0; e < ECRIVAINS; ++e)
        for (int n = 0; n < NOTES; ++n) {
            // The line end closes the number: without it, "note 1" would also be found in "note
            // 10".
            const auto corps = " écrivain " + std::to_string(e) + " note " + std::to_string(n) + "\n";
            EXPECT_NE(liste.find(corps), std::string::npos) << corps;
        }
}

TEST(Processus, TheRealProgramSpeaksTheConfiguredLanguage)
{
    zeltra::test::RepertoireTemporaire home;
    const auto dossiers = isoler(home.chemin());
    struct Cas {
        std::string langue;
        std::string aide;
        std::string inconnu;
    };
    const Cas cas[] = {
        {"fr", "  version                     affiche le nom et la version du programme\n",
         "rappel inconnu : loc_absent\n"},
        {"en", "  version                     prints the program's name and version\n",
         "unknown reminder: loc_absent\n"},
        {"es", "  version                     muestra el nombre y la versión del programa\n",
         "recordatorio desconocido: loc_absent\n"},
    };
    for (const auto& c : cas) {
        // The home stays the same through the loop; only the configuration changes, so each start
        // must read it anew.
        choisir_langue(dossiers, c.langue);
        const auto aide = lancer({"-h"});
        EXPECT_NE(aide.sortie.find(c.aide), std::string::npos) << c.langue << "\n" << aide.sortie;
        EXPECT_EQ(lancer({"terminer", "loc_absent"}).sortie, c.inconnu);
    }

    // Written once, read by the desktop in whatever language the session has.
    if (!zeltra::test::SOUS_WINDOWS) { // the registry's Run key there, without a comment
        ASSERT_EQ(lancer({"autostart", "on"}).statut, 0);
        // The autostart folder lies beside the program's own configuration folder, hence the
        // parent path.
        const auto entree = zeltra::test::lire_fichier(dossiers.config.parent_path() / "autostart/zeltra-memo.desktop");
        // The loop above left the configuration in Spanish, yet the plain Comment must be English,
        // with French and Spanish under their own keys.
        EXPECT_NE(entree.find("\nComment=Your smart memo, always on your desktop\n"
                              "Comment[fr]=Votre mémo intelligent, toujours à portée de bureau\n"
                              "Comment[es]=Tu memo inteligente, siempre a mano en el escritorio\n"),
                  std::string::npos)
            << entree;
    }
}
