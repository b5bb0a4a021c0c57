// Opening a page through a fake "xdg-open" placed first on PATH, which waits
// for the test's signal and then records what it received.
#include "branding/Navigateur.h"
#include "branding/Marque.h"

#include "support/Environnement.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace zeltra
{
namespace
{

namespace fs = std::filesystem;

// Gives each test a temporary folder that is both first on PATH and the current directory, with a
// shell script in it named xdg-open. The script waits for a file "go", at most 400 times 0.05 s or
// 20 s, then records "go" or "blocked", its argument count, each argument in brackets and the
// targets of its open descriptors. It writes under a hidden name and renames at the end, so appel
// never reads half a record.
class NavigateurTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipping here keeps the test body from running, but TearDown is still called, hence the
        // same check there.
        if (test::SOUS_WINDOWS)
            GTEST_SKIP() << "the opener here is xdg-open; Windows opens pages through its shell";
        const auto script = dossier_ / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "d='"
                              << dossier_.chemin().string()
                              << "'\n"
                                 "i=0\n"
                                 "while [ ! -e \"$d/go\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                                 "f=\"$d/.appel.$$\"\n"
                                 "if [ -e \"$d/go\" ]; then echo go > \"$f\"; else echo blocked > \"$f\"; fi\n"
                                 "printf '%s\\n' \"$#\" >> \"$f\"\n"
                                 "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$f\"; done\n"
                                 "for fd in /proc/$$/fd/*; do readlink \"$fd\"; done >> \"$f\"\n"
                                 "mv \"$f\" \"$d/appel\"\n";
        fs::permissions(script, fs::perms::owner_all);
        // Copied into a string, since the pointer from getenv may not survive the change of PATH
        // just below.
        chemin_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        zeltra::test::definir_variable("PATH", (dossier_.chemin().string() + ":" + chemin_).c_str());
        repertoire_ = fs::current_path();
        // A command run by mistake from a URL would create its files by relative name, so they
        // land in this folder where a test can look for them.
        fs::current_path(dossier_.chemin());
    }

    void TearDown() override
    {
        if (test::SOUS_WINDOWS)
            return;
        // Leaves the temporary folder before the fixture's members, and the folder with them, are
        // destroyed.
        fs::current_path(repertoire_);
        zeltra::test::definir_variable("PATH", chemin_.c_str());
    }

    // Lets the fake opener go on, then gives what it recorded.
    std::optional<std::string> appel()
    {
        std::ofstream(dossier_ / "go") << "";
        const auto fichier = dossier_ / "appel";
        // A bound only so that a broken build cannot hang the suite.
        for (int i = 0; i < 1500 && !fs::exists(fichier); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The loop allows 1500 times 20 ms, or 30 s, more than the script's own 20 s, so a late
        // record is still found.
        if (!fs::exists(fichier))
            return std::nullopt;
        return zeltra::test::lire_fichier(fichier);
    }

    test::RepertoireTemporaire dossier_;
    std::string chemin_;
    fs::path repertoire_;
};

TEST_F(NavigateurTest, DonneLUrlALOuvreurSansLAttendre)
{
    // If ouvrir waited for the opener, the script would give up after its 20 s before appel could
    // create "go", and the record would begin with "blocked".
    ASSERT_TRUE(ouvrir(PUBLISHER_URL));
    const auto recu = appel();
    ASSERT_TRUE(recu);
    // "go" proves that ouvrir had returned before the opener could finish.
    EXPECT_EQ(recu->substr(0, recu->find("\n[", 0) + 1), "go\n1\n");
    EXPECT_NE(recu->find("[https://www.zeltra-tech.com/]\n"), std::string::npos) << *recu;
}

TEST_F(NavigateurTest, PasseUneUrlPiegeeCommeUnSeulArgumentSansRienExecuter)
{
    // Each touch names a file beginning with p, so a shell that interpreted any part of this text
    // would leave a trace in the current directory.
    const std::string piegee = "https://example.org/a b?q=$(touch p1)&r=`touch p2`;touch p3|touch p4>p5 'x\" * && "
                               "touch p6 #";
    ASSERT_TRUE(ouvrir(piegee));
    const auto recu = appel();
    ASSERT_TRUE(recu);
    // The count of 1 followed by the whole text in a single pair of brackets shows that neither
    // spaces nor quotes split it.
    EXPECT_NE(recu->find("go\n1\n[" + piegee + "]\n"), std::string::npos) << *recu;
    // The fixture's own files are xdg-open, go and appel; none begins with p.
    for (const auto& entree : fs::directory_iterator(dossier_.chemin()))
        EXPECT_NE(entree.path().filename().string()[0], 'p') << entree.path();
}

TEST_F(NavigateurTest, NeLaissePasSesFichiersOuvertsAuNavigateur)
{
    const auto temoin = dossier_ / "verrou-de-l-application";
    std::ofstream(temoin) << "";
    // Without that flag the descriptor would pass through fork and exec, so its absence from the
    // script's list is the work of ouvrir.
    const int descripteur = ::open(temoin.string().c_str(), O_RDONLY); // deliberately without O_CLOEXEC
    ASSERT_GE(descripteur, 0);
    // Kept in a variable and asserted only after the close, because a failing ASSERT returns at
    // once and would leave the descriptor open.
    const bool ouvert = ouvrir("https://www.zeltra-tech.com/memo/");
    const auto recu = appel();
    ::close(descripteur);
    ASSERT_TRUE(ouvert);
    ASSERT_TRUE(recu);
    EXPECT_EQ(recu->find(temoin.string()), std::string::npos) << *recu;
    EXPECT_NE(recu->find("/dev/null"), std::string::npos) << *recu;
}

TEST_F(NavigateurTest, RefuseCeQuiNEstPasUneUrlAbsolue)
{
    // Covers empty text, options, paths, a missing scheme, one starting with a digit, nothing
    // after the colon, and blanks or control characters.
    for (const char* valeur : {"", "-h", "--help", "chemin/relatif", "/etc/passwd", ":x", "https:", "1http://x",
                               "ht tp://x", "https://a\nb", "https://a\tb", "https://a\x7f"})
        EXPECT_FALSE(ouvrir(valeur)) << '"' << valeur << '"';
    EXPECT_FALSE(ouvrir(std::string("https://a\0b", 11)));
}

TEST_F(NavigateurTest, RendFauxQuandAucunOuvreurNeDemarre)
{
    const auto vide = dossier_ / "vide";
    fs::create_directories(vide);
    // Replaces PATH instead of adding to it, so neither the fake opener nor a real one can be
    // found; TearDown puts the old value back.
    zeltra::test::definir_variable("PATH", vide.string());
    EXPECT_FALSE(ouvrir(PUBLISHER_URL));
}

// xdg-open's own answer when no browser takes the page.
TEST_F(NavigateurTest, AppelleLEchecQuandLOuvreurDemarreMaisEchoue)
{
    // Rewriting the existing file keeps the execute permission that SetUp gave it.
    std::ofstream(dossier_ / "xdg-open") << "#!/bin/sh\nexit 3\n";
    // The callback holds its own share of the flag, so a call arriving after the test has given up
    // still writes to live memory.
    auto echoue = std::make_shared<std::atomic<bool>>(false);
    // The result only tells that the opener started; its exit status of 3 is reported later,
    // through the callback.
    ASSERT_TRUE(ouvrir(PUBLISHER_URL, [echoue] { *echoue = true; }));
    // A bound only so that a broken build cannot hang the suite.
    for (int i = 0; i < 1500 && !*echoue; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(*echoue);
}

} // namespace
} // namespace zeltra
