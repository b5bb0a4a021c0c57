// When the application starts the local server, and what it writes once the
// local runtime is installed: the stand-in server program as a real child.
#include "app/ServeurIALocale.h"
#include "ai/locale/IALocale.h"
#include "config/Config.h"
#include "support/Environnement.h"
#include "support/IALocaleDeTest.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using zeltra::Config;
using zeltra::IALocale;
using zeltra::ServeurIALocale;

std::size_t demarrages(const fs::path& journal)
{
    std::ifstream flux(journal);
    std::size_t n = 0;
    for (std::string ligne; std::getline(flux, ligne);)
        n += !ligne.empty();
    return n;
}

// Polls for about 10 s at most (400 × 25 ms). The condition runs once more after the loop, even on
// success, so it must be repeatable.
bool attendre(const std::function<bool()>& condition)
{
    for (int i = 0; i < 400 && !condition(); ++i)
        std::this_thread::sleep_for(25ms);
    return condition();
}

class ServeurLocal : public ::testing::Test
{
protected:
    ServeurLocal()
    {
        zeltra::test::definir_variable("no_proxy", "127.0.0.1");
        zeltra::test::definir_variable("ZM_FAUX_LLAMA_JOURNAL", journal.string());
        zeltra::test::definir_variable("ZM_FAUX_LLAMA_DELAI_MS", "300");
        zeltra::test::installer_faux_runtime(donnees);
    }

    // Each call overwrites the same file. The temporary stream is closed at the end of its
    // statement, so the text is on disk before it is loaded.
    Config config(const nlohmann::ordered_json& ai)
    {
        std::ofstream(tmp / "config.json") << nlohmann::ordered_json{{"ai", ai}}.dump();
        return Config::charger(tmp / "config.json");
    }

    // Declaration order matters: the two paths are built from tmp, and url from port.
    zeltra::test::RepertoireTemporaire tmp;
    fs::path donnees = tmp / "donnees";
    fs::path journal = tmp / "demarrages.txt";
    int port = zeltra::test::port_libre();
    std::string url = "http://127.0.0.1:" + std::to_string(port) + "/v1";
};

// Each call lacks one condition: the address is on another port, the provider is not local, the
// section is null, or the directory holds no runtime.
TEST_F(ServeurLocal, RienNEstDemarreSansLeRuntimeChoisiASonAdresseEtInstalle)
{
    ServeurIALocale serveur(donnees, port);
    serveur.demarrer_si_configure(config({{"provider", "local"}, {"base_url", "http://127.0.0.1:11434/v1"}}));
    serveur.demarrer_si_configure(config({{"provider", "openai"}, {"base_url", url}}));
    serveur.demarrer_si_configure(config(nullptr));
    ServeurIALocale ailleurs(tmp / "vide", port);
    ailleurs.demarrer_si_configure(config({{"provider", "local"}, {"base_url", url}}));
    // A start happens in the background, so a wrong one needs time to reach the journal before the
    // count.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(demarrages(journal), 0u);
}

TEST_F(ServeurLocal, LeServeurDemarreEnArrierePlanUneSeuleFoisEtSArreteALaDemande)
{
    ServeurIALocale serveur(donnees, port);
    const auto choisie = config({{"provider", "local"}, {"model", "m"}, {"base_url", url}});
    const auto debut = std::chrono::steady_clock::now();
    serveur.demarrer_si_configure(choisie);
    serveur.demarrer_si_configure(choisie); // a reload while it starts
    // Returned before the server could be ready (it loads for 300 ms).
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 300ms);
    // A second object on the same directory and port watches the server without going through the
    // one under test.
    IALocale sonde(donnees, {}, port);
    ASSERT_TRUE(attendre([&] { return sonde.en_marche(); }));
    serveur.demarrer_si_configure(choisie); // a reload once it runs
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(demarrages(journal), 1u);

    // The port is checked without polling: it must be free once this call returns.
    serveur.arreter();
    EXPECT_FALSE(sonde.port_occupe());
}

// The section is replaced, not merged: the fallback list and the "openai" entry must vanish, while
// "langue" outside it survives. Reading the file again shows the change reached the disk, and
// comparing the dump also fixes the key order.
TEST(ServeurLocalChoisi, LaSectionAiDevientExactementLeRuntimeLocal)
{
    zeltra::test::RepertoireTemporaire tmp;
    std::ofstream(tmp / "config.json") << R"({"ai": {"provider": "openai", "fallback": ["anthropic"],
        "openai": {"model": "gpt"}}, "langue": "es"})";
    auto config = Config::charger(tmp / "config.json");
    ServeurIALocale::choisir(config);
    const auto relue = Config::charger(tmp / "config.json");
    EXPECT_EQ(
        relue.get({"ai"}).dump(),
        R"({"provider":"local","model":"qwen2.5-1.5b-instruct-q4_k_m.gguf","base_url":"http://127.0.0.1:18989/v1"})");
    EXPECT_EQ(relue.get({"langue"}), "es");
}

} // namespace
