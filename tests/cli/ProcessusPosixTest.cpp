// The real executable under what only POSIX gives a test: a disk that fills
// (a file size limit) and a fixed clock (faketime, preloaded).
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

struct Sortie {
    int statut;
    std::string texte;
};

// `avant` comes between the environment and the program: variables, or a
// program that starts it (faketime). The program speaks French, the
// language its texts are specified in.
Sortie lancer(const std::string& arguments, const std::string& avant = {})
{
    const char* exe = std::getenv("ZM_EXECUTABLE");
    if (exe == nullptr)
        throw std::runtime_error("ZM_EXECUTABLE is not set");
    const std::string commande =
        std::string{"env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE=fr "} + avant + " '" +
        exe + "' " + arguments + " 2>&1";
    FILE* flux = ::popen(commande.c_str(), "r");
    std::string texte;
    std::array<char, 512> tampon{};
    while (std::fgets(tampon.data(), tampon.size(), flux) != nullptr)
        texte += tampon.data();
    const int statut = ::pclose(flux);
    return {WEXITSTATUS(statut), texte};
}

// The program started directly, its output and errors gathered. Under
// `limite` no file may grow past that many bytes, and since SIGXFSZ is
// ignored a write past it fails as on a full disk.
Sortie lancer_directement(std::vector<std::string> arguments, rlim_t limite = RLIM_INFINITY)
{
    const char* exe = std::getenv("ZM_EXECUTABLE");
    if (exe == nullptr)
        throw std::runtime_error("ZM_EXECUTABLE is not set");
    arguments.insert(arguments.begin(), exe);
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int tube[2];
    if (::pipe(tube) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(tube[1], STDOUT_FILENO);
        ::dup2(tube[1], STDERR_FILENO);
        ::close(tube[0]);
        ::close(tube[1]);
        const rlimit taille{limite, limite};
        ::setrlimit(RLIMIT_FSIZE, &taille);
        ::signal(SIGXFSZ, SIG_IGN);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(tube[1]);
    std::string texte;
    std::array<char, 512> tampon{};
    for (ssize_t n; (n = ::read(tube[0], tampon.data(), tampon.size())) > 0;)
        texte.append(tampon.data(), static_cast<std::size_t>(n));
    ::close(tube[0]);
    int statut = -1;
    ::waitpid(pid, &statut, 0);
    return {WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut), texte};
}

} // namespace

TEST(Processus, AFullDiskLeavesNeitherBackupNorExportBehind)
{
    namespace fs = std::filesystem;
    zeltra::test::RepertoireTemporaire home;
    ::setenv("HOME", home.chemin().c_str(), 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        ::unsetenv(variable);
    // Started directly, the program takes its language from here.
    fs::create_directories(home / ".config/zeltra-memo");
    std::ofstream(home / ".config/zeltra-memo/config.json") << R"({"langue": "fr"})";

    // A store of some 400 KB, well past the 64 KB the disk has left.
    const auto document = home / "rappels.json";
    {
        std::ofstream flux(document);
        flux << R"({"format": 1, "rappels": [)";
        for (int i = 0; i < 20; ++i)
            flux << (i == 0 ? "" : ", ") << R"({"body": "rappel )" << i << ' ' << std::string(20000, 'x') << "\"}";
        flux << "]}";
    }
    ASSERT_EQ(lancer("import '" + document.string() + "'").texte, "importés : 20\n");
    constexpr rlim_t PLEIN = 64 * 1024;

    const auto sauvegardes = home / ".local/share/zeltra-memo/backups";
    const auto sauvegarde = lancer_directement({"sauvegarde"}, PLEIN);
    EXPECT_EQ(sauvegarde.statut, 1);
    EXPECT_TRUE(sauvegarde.texte.starts_with("sauvegarde impossible vers " + (sauvegardes / "pinola-").string()))
        << sauvegarde.texte;
    EXPECT_EQ(std::count(sauvegarde.texte.begin(), sauvegarde.texte.end(), '\n'), 1) << sauvegarde.texte;
    // Neither a backup a user could later restore nor a temporary file.
    EXPECT_TRUE(!fs::exists(sauvegardes) || fs::is_empty(sauvegardes));

    const auto cible = home / "export.json";
    std::ofstream(cible) << "export précédent";
    const auto avant = std::distance(fs::directory_iterator(home.chemin()), fs::directory_iterator{});
    const auto exporte = lancer_directement({"export", cible.string()}, PLEIN);
    EXPECT_EQ(exporte.statut, 1);
    EXPECT_TRUE(exporte.texte.starts_with("export impossible vers " + cible.string() + " : ")) << exporte.texte;
    EXPECT_EQ(zeltra::test::lire_fichier(cible), "export précédent");
    EXPECT_EQ(std::distance(fs::directory_iterator(home.chemin()), fs::directory_iterator{}), avant);

    // With room on the disk the same commands succeed.
    EXPECT_EQ(lancer("sauvegarde").statut, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(sauvegardes), fs::directory_iterator{}), 1);
    EXPECT_EQ(lancer("export '" + cible.string() + "'").statut, 0);
}

TEST(Processus, NoteReadsWrittenDelaysDatesAndRepetitionsAtAFixedClock)
{
    zeltra::test::RepertoireTemporaire home;
    ::setenv("HOME", home.chemin().c_str(), 1);
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        ::unsetenv(variable);

    // Wednesday 15 January 2025, 14:00 at +01:00, through the real clock
    // calls of the program. The wall clock stands still, as a slow start
    // would otherwise move "in two hours" by a second; the monotonic clock
    // runs so that timed waits end. The preload must not upset the sanitizer
    // build.
    const std::string horloge = "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                                "TZ=CET-1 FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f '2025-01-15 14:00:00' ";
    struct Attendu {
        const char* phrase;
        const char* ligne;
    };
    for (const auto& [phrase, ligne] : std::vector<Attendu>{
             {"le 24 décembre à 18h réveillon", "reminder  scheduled  2025-12-24T17:00:00Z  réveillon\n"},
             {"in two hours call mom", "reminder  scheduled  2025-01-15T15:00:00Z  call mom\n"},
             {"el viernes a las 10 médico", "reminder  scheduled  2025-01-17T09:00:00Z  médico\n"},
             {"tous les lundis à 9h réunion",
              "reminder  scheduled  2025-01-20T08:00:00Z  réunion  ↻ tous les lundis à 09:00\n"},
         }) {
        const auto note = lancer(std::string{"note '"} + phrase + "'", horloge);
        EXPECT_EQ(note.statut, 0) << note.texte;
        // The identifier comes first, then what was understood.
        EXPECT_TRUE(note.texte.ends_with(ligne)) << phrase << " -> " << note.texte;
    }
}
