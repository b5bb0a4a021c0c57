/*
 * Checks the Linux platform object against real files and real environment variables: where it
 * places its directories, how it takes over the directories of an older name, and how it writes or
 * removes the autostart entry. The fixture points HOME into a temporary tree, so the object under
 * test reads and writes there. Tests usually plant files with one helper, call the platform, then
 * read contents and modes back with the others. The last test instead runs a separate helper
 * program, because a launch command depends on the executable of the running process.
 */
#include "platform/PlateformeLinux.h"
#include "platform/CommentairesDemarrage.h"
#include "platform/ErreurPlateforme.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using zeltra::PlateformeLinux;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

// SetUp saves and unsets these four, and TearDown puts them back. HOME is then set again to the
// temporary home, while the XDG ones stay unset until a test sets them.
const char* const VARIABLES[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};

// Creates the missing parents and replaces any previous content. The stream is a temporary, so it
// is closed and flushed by the end of the statement and the file is complete when this returns.
void ecrire(const fs::path& fichier, const std::string& texte)
{
    fs::create_directories(fichier.parent_path());
    std::ofstream(fichier, std::ios::binary) << texte;
}

// Permission bits of a path, including setuid, setgid and sticky, so a comparison with 0700 is
// exact. A path that can't be read gives 0, which makes such a comparison fail rather than pass.
unsigned mode(const fs::path& dossier)
{
    struct stat etat {
    };
    if (::stat(dossier.c_str(), &etat) != 0)
        return 0;
    return etat.st_mode & 07777;
}

// Every path below `racine` with its mode and, for files, its content.
std::map<fs::path, std::string> instantane(const fs::path& racine)
{
    std::map<fs::path, std::string> resultat;
    for (const auto& entree : fs::recursive_directory_iterator(racine)) {
        // The mode is written in decimal: a directory with mode 0700 gives "448", and a file with
        // mode 0644 holding "base" gives "420:base". Timestamps are left out, so a rewrite with
        // identical content is not seen as a change.
        std::string description = std::to_string(mode(entree.path()));
        if (entree.is_regular_file())
            description += ":" + lire_fichier(entree.path());
        resultat[fs::relative(entree.path(), racine)] = description;
    }
    return resultat;
}

// A fresh home with no XDG variable set; the environment is restored after.
class PlateformeLinuxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* nom : VARIABLES) {
            const char* valeur = std::getenv(nom);
            // The value is copied into a string because the pointer from getenv may stop being
            // valid once the environment is modified. nullopt records a variable that was absent,
            // as distinct from one that was set but empty.
            sauvegarde_.emplace_back(nom, valeur ? std::optional<std::string>(valeur) : std::nullopt);
            ::unsetenv(nom);
        }
        // The home has to exist and be empty before a test starts: one test checks that it is
        // still empty after asking for the directories.
        fs::create_directories(home_);
        ::setenv("HOME", home_.c_str(), 1);
    }

    void TearDown() override
    {
        for (const auto& [nom, valeur] : sauvegarde_) {
            if (valeur)
                ::setenv(nom.c_str(), valeur->c_str(), 1);
            else
                ::unsetenv(nom.c_str());
        }
    }

    // Must stay declared before the two paths built from it, since members are initialised in
    // declaration order.
    RepertoireTemporaire tmp_;
    const fs::path home_ = tmp_ / "home";
    // Only a path at this point: SetUp does not create it, and the first test relies on its
    // absence.
    const fs::path ailleurs_ = tmp_ / "ailleurs";
    // Constructed before SetUp changes the environment, and kept while tests change variables
    // again. The expected results therefore require the variables to be read at each call, not in
    // the constructor.
    PlateformeLinux plateforme_;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> sauvegarde_;
};

TEST_F(PlateformeLinuxTest, DossiersSuiventLesVariablesXdgEtLeurDefaut)
{
    struct Cas {
        const char* nom;
        std::map<std::string, std::string> variables;
        fs::path config, data, state;
    };
    // An empty variable must count as an unset one, and each variable acts alone: in the last case
    // only the state and log directories leave the home.
    const std::vector<Cas> cas = {
        {"aucune variable", {}, home_ / ".config", home_ / ".local/share", home_ / ".local/state"},
        {"variables vides",
         {{"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}},
         home_ / ".config",
         home_ / ".local/share",
         home_ / ".local/state"},
        {"toutes definies",
         {{"XDG_CONFIG_HOME", ailleurs_ / "c"},
          {"XDG_DATA_HOME", ailleurs_ / "d"},
          {"XDG_STATE_HOME", ailleurs_ / "s"}},
         ailleurs_ / "c",
         ailleurs_ / "d",
         ailleurs_ / "s"},
        {"etat seul",
         {{"XDG_STATE_HOME", ailleurs_ / "s"}},
         home_ / ".config",
         home_ / ".local/share",
         ailleurs_ / "s"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Clears what the previous case set, otherwise "etat seul" would inherit the config and
        // data paths of "toutes definies".
        for (const char* nom : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            ::unsetenv(nom);
        for (const auto& [nom, valeur] : c.variables)
            ::setenv(nom.c_str(), valeur.c_str(), 1);

        EXPECT_EQ(plateforme_.config_dir(), c.config / "zeltra-memo");
        EXPECT_EQ(plateforme_.data_dir(), c.data / "zeltra-memo");
        EXPECT_EQ(plateforme_.state_dir(), c.state / "zeltra-memo");
        EXPECT_EQ(plateforme_.log_dir(), c.state / "zeltra-memo" / "logs");
    }
    // Computing a directory never creates it.
    EXPECT_TRUE(fs::is_empty(home_));
    EXPECT_FALSE(fs::exists(ailleurs_));
}

TEST_F(PlateformeLinuxTest, FabriqueDonneLObjetLinux)
{
    const auto objet = zeltra::plateforme();
    // An assertion that stops the test, because the next line dereferences the pointer.
    ASSERT_NE(dynamic_cast<PlateformeLinux*>(objet.get()), nullptr);
    EXPECT_FALSE(objet->langue_installateur().has_value());
}

TEST_F(PlateformeLinuxTest, PreparerDeplaceLesAnciensDossiersEntiersPuisNeChangeRien)
{
    // One old directory under each of the three parents, with a nested folder and a log file, so
    // that a move of only the top-level files would be noticed.
    ecrire(home_ / ".config/zeltra-pinola/config.json", R"({"langue": "fr"})");
    ecrire(home_ / ".local/share/zeltra-pinola/pinola.sqlite3", "base");
    ecrire(home_ / ".local/share/zeltra-pinola/backups/b1.sqlite3", "sauvegarde");
    ecrire(home_ / ".local/state/zeltra-pinola/commandes", "afficher\n");
    ecrire(home_ / ".local/state/zeltra-pinola/logs/zeltra-memo.log", "ligne\n");

    plateforme_.preparer();

    for (const char* parent : {".config", ".local/share", ".local/state"})
        EXPECT_FALSE(fs::exists(home_ / parent / "zeltra-pinola")) << parent;
    EXPECT_EQ(lire_fichier(plateforme_.config_dir() / "config.json"), R"({"langue": "fr"})");
    EXPECT_EQ(lire_fichier(plateforme_.data_dir() / "pinola.sqlite3"), "base");
    EXPECT_EQ(lire_fichier(plateforme_.data_dir() / "backups/b1.sqlite3"), "sauvegarde");
    EXPECT_EQ(lire_fichier(plateforme_.state_dir() / "commandes"), "afficher\n");
    // The log directory moved along with the state directory.
    EXPECT_EQ(lire_fichier(plateforme_.log_dir() / "zeltra-memo.log"), "ligne\n");
    for (const auto& dossier :
         {plateforme_.config_dir(), plateforme_.data_dir(), plateforme_.state_dir(), plateforme_.log_dir()})
        EXPECT_EQ(mode(dossier), 0700u) << dossier;

    // A second call must be harmless: the tree is compared by paths, modes and contents before and
    // after it.
    const auto avant = instantane(home_);
    plateforme_.preparer();
    EXPECT_EQ(instantane(home_), avant);
}

TEST_F(PlateformeLinuxTest, PreparerLaisseLAncienDossierQuandLeNouveauExiste)
{
    ecrire(home_ / ".local/share/zeltra-pinola/pinola.sqlite3", "ancienne base");
    ecrire(home_ / ".local/share/zeltra-memo/pinola.sqlite3", "nouvelle base");
    ecrire(home_ / ".config/zeltra-pinola/config.json", "ancienne config");

    plateforme_.preparer();

    EXPECT_EQ(lire_fichier(home_ / ".local/share/zeltra-pinola/pinola.sqlite3"), "ancienne base");
    EXPECT_EQ(lire_fichier(home_ / ".local/share/zeltra-memo/pinola.sqlite3"), "nouvelle base");
    // The single remaining entry shows that nothing from the old directory was merged into or set
    // beside the new base.
    EXPECT_EQ(std::distance(fs::directory_iterator(home_ / ".local/share/zeltra-memo"), fs::directory_iterator()), 1);
    // Each directory is decided on its own: the configuration still moved.
    EXPECT_EQ(lire_fichier(home_ / ".config/zeltra-memo/config.json"), "ancienne config");
}

TEST_F(PlateformeLinuxTest, PreparerResserreLesDroitsDeDossiersExistants)
{
    // The state directory is not listed, but create_directories makes it as the parent of the log
    // directory, and its mode is checked below with the others.
    const std::pair<fs::path, fs::perms> existants[] = {
        {plateforme_.config_dir(), fs::perms::all},
        {plateforme_.data_dir(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec},
        {plateforme_.log_dir(), fs::perms::owner_all | fs::perms::group_all},
    };
    for (const auto& [dossier, droits] : existants) {
        fs::create_directories(dossier);
        // Set separately because the modes of newly created directories are filtered by the umask;
        // replace gives exactly the listed bits.
        fs::permissions(dossier, droits, fs::perm_options::replace);
    }

    plateforme_.preparer();

    for (const auto& dossier :
         {plateforme_.config_dir(), plateforme_.data_dir(), plateforme_.state_dir(), plateforme_.log_dir()})
        EXPECT_EQ(mode(dossier), 0700u) << dossier;
}

TEST_F(PlateformeLinuxTest, PreparerEchoueQuandUnDossierNePeutEtreCree)
{
    // A regular file stands where the data parent should be, so no directory can be created
    // beneath it, even for a user who bypasses permission checks.
    ecrire(ailleurs_ / "fichier", "pas un dossier");
    ::setenv("XDG_DATA_HOME", (ailleurs_ / "fichier").c_str(), 1);
    EXPECT_THROW(plateforme_.preparer(), fs::filesystem_error);
}

// The full entry expected when no translated comments are defined. The command is inserted
// verbatim, so the caller supplies its quotes.
std::string entree_attendue(const std::string& commande)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Zeltra Memo\n"
           "Comment=Votre mémo intelligent, toujours à portée de bureau\n"
           "Exec=" +
           commande +
           "\n"
           "Icon=zeltra-memo\n"
           "Terminal=false\n"
           "Categories=Utility;\n"
           "X-GNOME-Autostart-enabled=true\n";
}

TEST_F(PlateformeLinuxTest, DemarrageAutoEcritLEntreeDansLeDossierDeConfiguration)
{
    struct Cas {
        const char* nom;
        std::optional<std::string> xdg_config_home;
        fs::path dossier;
    };
    const Cas cas[] = {
        {"variable absente", std::nullopt, home_ / ".config/autostart"},
        {"variable vide", "", home_ / ".config/autostart"},
        {"variable ailleurs", (ailleurs_ / "conf").string(), ailleurs_ / "conf/autostart"},
    };
    const std::string premiere = R"("/opt/Zeltra Memo/bin/zeltra-memo" run)";
    const std::string derniere = R"("/usr/local/bin/zeltra-memo" run)";
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.xdg_config_home)
            ::setenv("XDG_CONFIG_HOME", c.xdg_config_home->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        const fs::path entree = c.dossier / "zeltra-memo.desktop";
        // The first two cases share one directory, so this also confirms that the preceding case
        // removed its entry.
        EXPECT_FALSE(plateforme_.demarrage_auto_actif());

        plateforme_.activer_demarrage_auto(true, premiere);
        EXPECT_TRUE(plateforme_.demarrage_auto_actif());
        EXPECT_EQ(lire_fichier(entree), entree_attendue(premiere));

        // Enabling again with another command must replace the entry, not keep the first one or
        // append to it.
        plateforme_.activer_demarrage_auto(true, derniere);
        EXPECT_EQ(lire_fichier(entree), entree_attendue(derniere));
        // One entry, nothing left beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(c.dossier), fs::directory_iterator()), 1);

        plateforme_.activer_demarrage_auto(false, derniere);
        EXPECT_FALSE(plateforme_.demarrage_auto_actif());
        EXPECT_FALSE(fs::exists(entree));
        EXPECT_NO_THROW(plateforme_.activer_demarrage_auto(false, derniere));
    }
}

TEST_F(PlateformeLinuxTest, DemarrageAutoPorteUnCommentaireParLangueQuandOnLesLuiDonne)
{
    // The empty language gives the plain Comment key, the others Comment[fr] and Comment[es]. The
    // line break in the Spanish text must come out as a space, since a desktop entry holds one
    // value per line.
    zeltra::definir_commentaires_demarrage(
        {{"", "Your smart memo"}, {"fr", "Votre mémo"}, {"es", "Tu memo\nen dos líneas"}});
    plateforme_.activer_demarrage_auto(true, "zm run");
    // The comments are set through a free function, outside the fixture's object, so they are
    // cleared here; left in place, they would alter the entries that other tests compare with
    // entree_attendue.
    zeltra::definir_commentaires_demarrage({});
    const std::string attendu = "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=Zeltra Memo\n"
                                "Comment=Your smart memo\n"
                                "Comment[fr]=Votre mémo\n"
                                "Comment[es]=Tu memo en dos líneas\n"
                                "Exec=zm run\n"
                                "Icon=zeltra-memo\n"
                                "Terminal=false\n"
                                "Categories=Utility;\n"
                                "X-GNOME-Autostart-enabled=true\n";
    EXPECT_EQ(lire_fichier(home_ / ".config/autostart/zeltra-memo.desktop"), attendu);
}

TEST_F(PlateformeLinuxTest, DemarrageAutoSansEntreePrealableSeDesactiveSansErreur)
{
    EXPECT_NO_THROW(plateforme_.activer_demarrage_auto(false, R"("/x" run)"));
    EXPECT_FALSE(plateforme_.demarrage_auto_actif());
    EXPECT_FALSE(fs::exists(home_ / ".config/autostart/zeltra-memo.desktop"));
}

TEST_F(PlateformeLinuxTest, ToutBasculementRetireLAncienneEntree)
{
    const fs::path autostart = home_ / ".config/autostart";
    for (const bool actif : {true, false}) {
        SCOPED_TRACE(actif);
        // Planted again on each turn, as the previous toggle removed it. The second turn also
        // starts with the new entry enabled, so false has something to disable.
        ecrire(autostart / "zeltra-pinola.desktop", "[Desktop Entry]\nExec=pinola\n");
        plateforme_.activer_demarrage_auto(actif, R"("/x" run)");
        EXPECT_FALSE(fs::exists(autostart / "zeltra-pinola.desktop"));
        EXPECT_EQ(plateforme_.demarrage_auto_actif(), actif);
    }
}

TEST_F(PlateformeLinuxTest, EntreeModifieeALaMainCompteEtEstReecrite)
{
    const fs::path entree = home_ / ".config/autostart/zeltra-memo.desktop";
    // The content is not a valid entry: the file's existence alone makes autostart count as
    // active.
    ecrire(entree, "modifiée à la main\n");
    EXPECT_TRUE(plateforme_.demarrage_auto_actif());
    plateforme_.activer_demarrage_auto(true, R"("/x" run)");
    EXPECT_EQ(lire_fichier(entree), entree_attendue(R"("/x" run)"));
}

TEST_F(PlateformeLinuxTest, DemarrageAutoRemonteLesEchecsEtRefuseUnSautDeLigne)
{
    // A command holding a line break would add its own lines to the entry.
    EXPECT_THROW(plateforme_.activer_demarrage_auto(true, "\"/x\" run\nExec=/bin/autre"), zeltra::ErreurPlateforme);
    EXPECT_FALSE(plateforme_.demarrage_auto_actif());

    // With a file in place of the configuration directory, enabling can't write its entry and must
    // report it, whereas disabling finds no entry to remove and must succeed.
    ecrire(ailleurs_ / "fichier", "pas un dossier");
    ::setenv("XDG_CONFIG_HOME", (ailleurs_ / "fichier").c_str(), 1);
    EXPECT_THROW(plateforme_.activer_demarrage_auto(true, R"("/x" run)"), fs::filesystem_error);
    EXPECT_NO_THROW(plateforme_.activer_demarrage_auto(false, R"("/x" run)"));
}

// Runs the program through the shell and returns its standard output, or an empty string if the
// pipe can't be opened. The single quotes keep a path with spaces as one word; the path must not
// contain a single quote itself.
std::string executer(const fs::path& programme, const std::string& argument = "")
{
    const std::string ligne = "'" + programme.string() + "' " + argument;
    FILE* flux = ::popen(ligne.c_str(), "r");
    if (flux == nullptr)
        return "";
    std::string sortie;
    char tampon[512];
    // A read of zero bytes ends the loop. The length is passed along because the buffer has no
    // terminating null.
    while (const std::size_t n = std::fread(tampon, 1, sizeof tampon, flux))
        sortie.append(tampon, n);
    ::pclose(flux);
    return sortie;
}

TEST_F(PlateformeLinuxTest, CommandeLancementCiteLeCheminCompletDeLExecutable)
{
    const fs::path programme = tmp_ / "Mes Programmes/Zeltra Memo/zeltra memo";
    fs::create_directories(programme.parent_path());
    // A copy is needed both to get spaces in the path and because the "remplacer" run deletes its
    // own file. That run has to come last: it leaves a text file at this path, which is no longer
    // the program.
    fs::copy_file(ZM_AFFICHER_COMMANDE, programme);
    EXPECT_EQ(executer(programme), "\"" + programme.string() + "\" run");

    // An upgrade replaced the running file: the command names the new one.
    EXPECT_EQ(executer(programme, "remplacer"), "\"" + programme.string() + "\" run");
}

} // namespace
