// The whole program with an AI configured to a fake chat-completions server
// on a loopback port: sentences typed into the note on a real X display, and
// what the note says when the AI fails.
#include "app/support/NoteReelle.h"
#include "core/record/Temps.h"
#include "i18n/Traduction.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

std::string statut(const zeltra::test::NoteReelle& note)
{
    const auto meta = note.controle("meta");
    return meta ? meta->texte : std::string{};
}

// Some of the status line's text is drawn in the error colour (#B3261E),
// none in the confirmations' green (#2E7D32).
bool statut_en_erreur(const zeltra::test::NoteReelle& note, const std::string& nom_capture)
{
    // The capture opens the test's own connection to the display.
    note.capture(nom_capture);
    const auto meta = note.controle("meta");
    if (!meta)
        return false;
    const QImage image =
        QGuiApplication::primaryScreen()->grabWindow(0, meta->x, meta->y, meta->largeur, meta->hauteur).toImage();
    const auto proche = [](QRgb p, int r, int g, int b) {
        return std::abs(qRed(p) - r) + std::abs(qGreen(p) - g) + std::abs(qBlue(p) - b) < 60;
    };
    bool rouge = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (proche(image.pixel(x, y), 0x2E, 0x7D, 0x32))
                return false;
            rouge = rouge || proche(image.pixel(x, y), 0xB3, 0x26, 0x1E);
        }
    return rouge;
}

} // namespace

TEST(IABureau, TheAiCompletesOnlyWhatTheParserLeavesOpenAndKeysStayInTheStore)
{
    Serveur serveur;
    const std::string echeance = iso_dans(std::chrono::hours{30});
    serveur.repondre([&](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
        if (r.corps.find("dentiste") != std::string::npos)
            return {503, {}, "{}"};
        if (r.corps.find("docteur") != std::string::npos)
            return {401, {}, "{}"};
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

    // Its failure said on the note, in the words of the settings' test.
    zeltra::definir_langue("en");
    EXPECT_TRUE(attendre_que([&] {
        return statut(note) == zeltra::t("ia.test.http", {{"code", "503"}});
    })) << statut(note);
    EXPECT_TRUE(statut_en_erreur(note, "ia-panne-503"));
    taper(note, "docteur en fin de mois");
    EXPECT_TRUE(attendre_que([&] { return statut(note) == zeltra::t("ia.test.cle_refusee"); })) << statut(note);
    EXPECT_TRUE(statut_en_erreur(note, "ia-cle-refusee"));
    EXPECT_FALSE(note.ligne_de("docteur en fin de mois").empty());
    EXPECT_EQ(serveur.nombre(), 3u);

    // The key is in no file of the user's but the secret store's own.
    shell("kill -TERM " + std::to_string(note.pid()));
    EXPECT_EQ(note.fin(), 0);
    EXPECT_EQ(fichiers_contenant(note.dossier / "home", CLE), std::vector<fs::path>{});
    EXPECT_EQ(fichiers_contenant(note.dossier / "home", "ZELTRA-recognisable"), std::vector<fs::path>{});
}

TEST(IABureau, AnAiThatCannotBeReachedIsSaidOnTheNoteAndTheSentenceKept)
{
    zeltra::test::NoteReelle note;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    ::setenv("no_proxy", "127.0.0.1", 1);
    const std::string adresse = Serveur::adresse_sans_ecoute();
    const auto config = note.dossier / "home/.config/zeltra-memo";
    fs::create_directories(config);
    std::ofstream(config / "config.json")
        << nlohmann::json{{"langue", "es"},
                          {"ai", {{"provider", "custom"}, {"custom", {{"base_url", adresse + "/v1"}, {"model", "m"}}}}}}
               .dump();
    note.demarrer();

    taper(note, "dentiste en fin de mois");
    ASSERT_TRUE(attendre_que([&] { return !note.ligne_de("dentiste en fin de mois").empty(); })) << note.journal();
    zeltra::definir_langue("es");
    // The sentence and the server's address, whole: the HTTP client's own
    // reason after them does not fit the note's two lines and gives way.
    const std::string debut =
        zeltra::t("ia.test.inaccessible", {{"url", adresse.substr(std::string{"http://"}.size())}, {"raison", ""}});
    const std::string attendu = debut.substr(0, debut.rfind(':'));
    EXPECT_TRUE(attendre_que([&] { return statut(note) == attendu; })) << statut(note) << "\n" << note.journal();
    EXPECT_TRUE(statut_en_erreur(note, "ia-injoignable-es"));
    EXPECT_TRUE(note.journal_contient("WARNING pinola: IA : IA injoignable : injoignable")) << note.journal();
}
