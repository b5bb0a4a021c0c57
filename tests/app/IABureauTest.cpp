// The whole program with an AI configured to a fake chat-completions server
// on a loopback port: sentences typed into the note on a real X display.
#include "app/support/NoteReelle.h"
#include "core/record/Temps.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::shell;
using Serveur = zeltra::test::ServeurHttpFactice;

namespace
{

constexpr const char* CLE = "sk-ZELTRA-recognisable-4242";

std::string iso_dans(std::chrono::hours h)
{
    return zeltra::iso(zeltra::maintenant_utc() + h);
}

void taper(zeltra::test::NoteReelle& note, const std::string& phrase)
{
    note.cliquer("saisie");
    std::this_thread::sleep_for(200ms);
    shell("xdotool type --delay 15 '" + phrase + "'");
    shell("xdotool key Return");
}

// Every file under `racine` but the secret store's own folder.
std::vector<fs::path> fichiers_contenant(const fs::path& racine, const std::string& texte)
{
    std::vector<fs::path> trouves;
    for (const auto& entree : fs::recursive_directory_iterator(racine)) {
        if (!entree.is_regular_file() || entree.path().parent_path().filename() == "secrets")
            continue;
        std::ifstream flux(entree.path(), std::ios::binary);
        const std::string contenu((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
        if (contenu.find(texte) != std::string::npos)
            trouves.push_back(entree.path());
    }
    return trouves;
}

} // namespace

TEST(IABureau, TheAiCompletesOnlyWhatTheParserLeavesOpenAndKeysStayInTheStore)
{
    Serveur serveur;
    const std::string echeance = iso_dans(std::chrono::hours{30});
    serveur.repondre([&](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
        if (r.corps.find("dentiste") != std::string::npos)
            return {503, {}, "{}"};
        const nlohmann::json proposition = {
            {"body", "Appeler Jean"}, {"title", ""}, {"due_at", echeance}, {"severity", "important"}};
        const nlohmann::json reponse = {{"choices", {{{"message", {{"content", proposition.dump()}}}}}}};
        return {200, {{"Content-Type", "application/json"}}, reponse.dump()};
    });

    zeltra::test::NoteReelle note;
    // No session bus: the secret store is the private-files fallback.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    ::setenv("no_proxy", "127.0.0.1", 1);
    const auto config = note.dossier / "home/.config/zeltra-memo";
    fs::create_directories(config / "secrets");
    std::ofstream(config / "config.json")
        << nlohmann::json{{"ai",
                           {{"provider", "custom"},
                            {"custom", {{"base_url", serveur.adresse() + "/v1"}, {"model", "m"}}}}}}
               .dump();
    std::ofstream(config / "secrets/custom_api_key") << CLE << "\n";
    ::chmod((config / "secrets/custom_api_key").c_str(), 0600);
    note.demarrer();
    EXPECT_TRUE(note.journal_contient("ia=openai_compatible")) << note.journal();

    // Left open by the parser: the AI's reading, its severity, named in the log.
    taper(note, "appeler Jean en fin de mois");
    ASSERT_TRUE(attendre_que([&] { return !note.ligne_de("Appeler Jean").empty(); })) << note.journal();
    EXPECT_NE(note.ligne_de("Appeler Jean").find(echeance), std::string::npos) << note.ligne_de("Appeler Jean");
    EXPECT_TRUE(note.journal_contient("échéance comprise par openai_compatible : " + echeance));
    ASSERT_EQ(serveur.nombre(), 1u);
    const auto requete = serveur.recues().front();
    EXPECT_NE(std::find(requete.entetes.begin(), requete.entetes.end(),
                        std::pair<std::string, std::string>{"Authorization", std::string{"Bearer "} + CLE}),
              requete.entetes.end());
    note.capture("ia-proposition");

    // Settled by the parser: nobody is asked.
    taper(note, "call the bank tomorrow at 3pm");
    ASSERT_TRUE(attendre_que([&] { return !note.ligne_de("call the bank").empty(); }));
    EXPECT_EQ(serveur.nombre(), 1u);

    // The AI failing: the sentence is kept with the parser's reading.
    taper(note, "dentiste en fin de mois");
    ASSERT_TRUE(attendre_que([&] { return !note.ligne_de("dentiste en fin de mois").empty(); })) << note.journal();
    EXPECT_NE(note.ligne_de("dentiste en fin de mois").find("memo"), std::string::npos);
    EXPECT_TRUE(note.journal_contient("WARNING pinola: IA : IA injoignable : http 503")) << note.journal();
    EXPECT_EQ(serveur.nombre(), 2u);

    // The key is in no file of the user's but the secret store's own.
    shell("kill -TERM " + std::to_string(note.pid()));
    EXPECT_EQ(note.fin(), 0);
    EXPECT_EQ(fichiers_contenant(note.dossier / "home", CLE), std::vector<fs::path>{});
    EXPECT_EQ(fichiers_contenant(note.dossier / "home", "ZELTRA-recognisable"), std::vector<fs::path>{});
}
