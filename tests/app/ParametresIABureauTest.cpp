// The AI tab of the settings window on the running program, driven by real X
// events: the provider form against a fake compatible server on the
// loopback, the backups, Save (key to the file store, the rest to the
// configuration, the application reloaded), and the local AI line installing
// and removing the runtime from fake download sites.
#include "app/support/NoteReelle.h"
#include "support/IALocaleDeTest.h"
#include "support/LectureFichier.h"
#include "support/ServeurHttpFactice.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::test::attendre_que;
using zeltra::test::shell;
using Serveur = zeltra::test::ServeurHttpFactice;
using json = nlohmann::ordered_json;

namespace
{

constexpr const char* CLE = "sk-saisie-0123456789";
constexpr const char* MODELE = "modele-saisi";

fs::path config_dir(const zeltra::test::NoteReelle& note)
{
    return note.dossier / "home/.config/zeltra-memo";
}

// A configuration written before the start, with no session bus: the secret
// store is the private-files fallback.
void preparer(zeltra::test::NoteReelle& note, const json& config)
{
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
    ::setenv("no_proxy", "127.0.0.1", 1);
    fs::create_directories(config_dir(note));
    std::ofstream(config_dir(note) / "config.json") << config.dump();
}

std::string texte(const zeltra::test::NoteReelle& note, const std::string& nom)
{
    const auto c = note.controle(nom);
    return c ? c->texte : "<" + nom + " not shown>";
}

bool affiche(const zeltra::test::NoteReelle& note, const std::string& nom, const std::string& attendu)
{
    return attendre_que([&] { return texte(note, nom) == attendu; });
}

// From the note's button to the AI tab, with the keyboard from the General tab.
void ouvrir_onglet_ia(zeltra::test::NoteReelle& note)
{
    note.cliquer("parametres");
    ASSERT_TRUE(note.attendre("reapparition")) << note.journal();
    note.cliquer("reapparition");
    shell("xdotool key --clearmodifiers ctrl+Tab");
    ASSERT_TRUE(note.attendre("langue_en"));
    shell("xdotool key --clearmodifiers ctrl+Tab");
    ASSERT_TRUE(note.attendre("fournisseur_custom")) << note.journal();
}

// Replaces a field's whole text by typing.
void saisir(zeltra::test::NoteReelle& note, const std::string& nom, const std::string& valeur)
{
    note.cliquer(nom);
    shell("xdotool key --clearmodifiers ctrl+a");
    shell("xdotool type --delay 20 '" + valeur + "'");
}

bool contient(const Serveur::Entetes& entetes, const std::string& nom, const std::string& valeur)
{
    return std::ranges::find(entetes, std::pair{nom, valeur}) != entetes.end();
}

// Every file under `racine` holding `texte`, but the secret store's own.
std::vector<fs::path> fichiers_contenant(const fs::path& racine, const std::string& texte)
{
    std::vector<fs::path> trouves;
    for (const auto& entree : fs::recursive_directory_iterator(racine)) {
        if (entree.is_regular_file() && entree.path().parent_path().filename() != "secrets" &&
            zeltra::test::lire_fichier(entree.path()).find(texte) != std::string::npos)
            trouves.push_back(entree.path());
    }
    return trouves;
}

// How the fake server answers the model list.
enum class Mode { liste, refus, retenue };

} // namespace

TEST(ParametresIABureau, TheFormAsShownIsTestedThenSavedKeyToTheStoreAndTheApplicationReloaded)
{
    std::atomic<Mode> mode{Mode::liste};
    std::atomic<bool> liberer{false};
    Serveur serveur;
    serveur.repondre([&](const Serveur::RequeteRecue& r) -> Serveur::Reponse {
        if (mode == Mode::retenue) {
            // Held until the test lets it go (bounded, so a failing test ends).
            attendre_que([&] { return liberer.load(); }, 30s);
        }
        if (r.chemin != "/v1/models")
            return {404, {}, "{}"};
        if (mode == Mode::refus)
            return {401, {}, R"({"error":"bad key"})"};
        return {200,
                {{"Content-Type", "application/json"}},
                json{{"data", {{{"id", "autre-modele"}}, {{"id", MODELE}}}}}.dump()};
    });
    const struct Liberation {
        std::atomic<bool>& drapeau;
        ~Liberation() { drapeau = true; }
    } liberation{liberer};

    zeltra::test::NoteReelle note;
    preparer(note, json::object());
    note.demarrer();
    ouvrir_onglet_ia(note);
    note.capture("parametres-ia-ouvert");

    // The custom kind: its address placeholder replaced, a model and a key
    // typed. The window keeps its size, so Save stays under the pointer.
    const auto enregistrer = *note.controle("enregistrer_ia");
    note.cliquer("fournisseur_custom");
    ASSERT_TRUE(affiche(note, "url_ia", "https://…/v1")) << texte(note, "url_ia");
    EXPECT_EQ(note.controle("enregistrer_ia")->y, enregistrer.y);
    const std::string url = serveur.adresse() + "/v1";
    saisir(note, "url_ia", url);
    ASSERT_TRUE(affiche(note, "url_ia", url)) << texte(note, "url_ia");
    saisir(note, "modele_ia", MODELE);
    saisir(note, "cle_ia", CLE);
    // Typed in full, shown masked: one bullet per character.
    const auto caracteres = [](const std::string& utf8) {
        return std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; });
    };
    ASSERT_TRUE(attendre_que([&] {
        return caracteres(texte(note, "cle_ia")) == static_cast<std::ptrdiff_t>(std::string(CLE).size());
    })) << texte(note, "cle_ia");
    EXPECT_EQ(texte(note, "cle_ia").find(CLE), std::string::npos);
    // Another kind shows its own address, and the typed one comes back.
    note.cliquer("fournisseur_local");
    ASSERT_TRUE(affiche(note, "url_ia", "http://127.0.0.1:11434/v1")) << texte(note, "url_ia");
    note.cliquer("fournisseur_custom");
    ASSERT_TRUE(affiche(note, "url_ia", url)) << texte(note, "url_ia");
    note.capture("parametres-ia-saisi");

    // The test asks the server with the form as shown: the kept model is
    // the one the server must list, the typed key is in the request.
    note.cliquer("tester_ia");
    ASSERT_TRUE(affiche(note, "resultat_ia", "✅ Connected (2 models listed). Model: " + std::string{MODELE}))
        << texte(note, "resultat_ia") << "\n"
        << note.journal();
    ASSERT_EQ(serveur.nombre(), 1u);
    EXPECT_EQ(serveur.recues()[0].methode, "GET");
    EXPECT_TRUE(contient(serveur.recues()[0].entetes, "Authorization", std::string{"Bearer "} + CLE));
    EXPECT_FALSE(note.config().contains("ai")) << "a test saves nothing";
    note.capture("parametres-ia-test-ok");

    mode = Mode::refus;
    note.cliquer("tester_ia");
    ASSERT_TRUE(affiche(note, "resultat_ia", "❌ The server refused the key.")) << texte(note, "resultat_ia");
    note.capture("parametres-ia-test-refus");

    // While the server holds its answer, the window still answers clicks.
    mode = Mode::retenue;
    note.cliquer("tester_ia");
    ASSERT_TRUE(attendre_que([&] { return serveur.nombre() == 3; }));
    note.cliquer("fournisseur_local");
    EXPECT_TRUE(affiche(note, "url_ia", "http://127.0.0.1:11434/v1")) << texte(note, "url_ia");
    note.cliquer("fournisseur_custom");
    EXPECT_TRUE(affiche(note, "url_ia", url)) << texte(note, "url_ia");
    EXPECT_FALSE(liberer.load());
    mode = Mode::liste;
    liberer = true;
    ASSERT_TRUE(attendre_que([&] { return texte(note, "resultat_ia").starts_with("✅"); }))
        << texte(note, "resultat_ia");

    // Backups: the principal's own box does nothing; the others go in box
    // order whatever the order of the clicks.
    note.cliquer("secours_custom");
    note.cliquer("secours_anthropic");
    ASSERT_TRUE(affiche(note, "ordre_ia", "Order: Other compatible server → Anthropic")) << texte(note, "ordre_ia");
    note.cliquer("secours_openai");
    ASSERT_TRUE(affiche(note, "ordre_ia", "Order: Other compatible server → OpenAI → Anthropic"))
        << texte(note, "ordre_ia");
    note.capture("parametres-ia-secours");

    note.cliquer("enregistrer_ia");
    ASSERT_TRUE(affiche(note, "resultat_ia", "Saved.")) << texte(note, "resultat_ia") << "\n" << note.journal();
    note.capture("parametres-ia-enregistre");
    const auto ai = note.config()["ai"];
    EXPECT_EQ(ai["provider"], "custom");
    EXPECT_EQ(ai["fallback"], json({"openai", "anthropic"}));
    EXPECT_EQ(ai["model"], MODELE);
    EXPECT_EQ(ai["base_url"], url);
    EXPECT_EQ(ai["custom"], json({{"model", MODELE}, {"base_url", url}}));
    // A kind looked at keeps what its fields showed, its defaults included.
    EXPECT_EQ(ai["local"]["base_url"], "http://127.0.0.1:11434/v1");

    const auto secret = config_dir(note) / "secrets/custom_api_key";
    EXPECT_EQ(zeltra::test::lire_fichier(secret), CLE);
    EXPECT_EQ(fs::status(secret).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fichiers_contenant(note.dossier / "home", "0123456789"), std::vector<fs::path>{});
    EXPECT_TRUE(affiche(note, "cle_ia", ""));
    EXPECT_EQ(texte(note, "etat_cle_ia"), "Saved key: sk-…89 (20 characters)");
    EXPECT_EQ(texte(note, "coffre_ia"),
              "Keys are kept in: protected files (fallback, less safe than a system keyring) No system keyring: keys "
              "sit in private files, which is less safe.");

    // The application took the saved section: its provider is rebuilt as
    // the chain of the principal and its backups.
    EXPECT_TRUE(note.journal_contient("session : langue=auto, ia=none")) << note.journal();
    EXPECT_TRUE(attendre_que([&] { return note.journal_contient("configuration rechargée (ia=cascade"); }))
        << note.journal();
    EXPECT_TRUE(note.en_vie());
}

TEST(ParametresIABureau, TheLocalAiLineInstallsFromTheFakeSitesThenRemovesIt)
{
    zeltra::test::NoteReelle note;
    ::setenv("ZM_FAUX_LLAMA_JOURNAL", (note.dossier / "demarrages.txt").c_str(), 1);
    ::setenv("ZM_FAUX_LLAMA_DELAI_MS", "0", 1);
    const auto moteur = note.dossier / "moteur.tar.gz";
    const auto modele = note.dossier / "modele.gguf";
    zeltra::test::ecrire_archive_moteur_linux(moteur);
    zeltra::test::ecrire_modele(modele);
    Serveur site;
    site.repondre([&](const Serveur::RequeteRecue& r) {
        Serveur::Reponse reponse;
        if (r.chemin == zeltra::test::CHEMIN_MOTEUR)
            reponse.fichier = moteur;
        else if (r.chemin == zeltra::test::CHEMIN_MODELE)
            reponse.fichier = modele;
        else
            reponse.statut = 404;
        return reponse;
    });
    preparer(note, {{"ai", {{"provider", "openai"}, {"fallback", {"local", "anthropic"}}}},
                    {"ia_locale",
                     {{"origine_moteur", site.adresse()},
                      {"origine_modele", site.adresse()},
                      {"empreinte_moteur", zeltra::test::sha256_de(moteur)},
                      {"empreinte_modele", zeltra::test::sha256_de(modele)}}}});
    note.demarrer();
    ouvrir_onglet_ia(note);
    EXPECT_EQ(texte(note, "ia_locale_ligne"), "Local AI: not installed");
    EXPECT_FALSE(note.controle("ia_locale_supprimer").has_value());

    note.cliquer("ia_locale_installer");
    ASSERT_TRUE(note.attendre("installer_ia_locale")) << note.journal();
    note.capture("parametres-ia-locale-dialogue");
    note.cliquer("installer_ia_locale");
    ASSERT_TRUE(note.attendre("ok_installee_ia_locale", true, 60s)) << note.journal();
    note.cliquer("ok_installee_ia_locale");

    // Installed, made the principal and saved; the application starts it.
    ASSERT_TRUE(note.attendre("ia_locale_supprimer")) << note.journal();
    EXPECT_EQ(texte(note, "ia_locale_ligne"), "✅ Local AI — Qwen2.5 1.5B Instruct (Q4_K_M)");
    EXPECT_FALSE(note.controle("ia_locale_installer").has_value());
    const auto ai = note.config()["ai"];
    EXPECT_EQ(ai["provider"], "local");
    EXPECT_EQ(ai["model"], "qwen2.5-1.5b-instruct-q4_k_m.gguf");
    EXPECT_EQ(ai["fallback"], json({"anthropic"}));
    const auto runtime = note.dossier / "home/.local/share/zeltra-memo/ia-locale";
    EXPECT_TRUE(fs::exists(runtime / "moteur/llama-b12810/llama-server"));
    ASSERT_TRUE(attendre_que([&] { return note.journal_contient("ia locale : serveur prêt"); }, 30s)) << note.journal();
    note.capture("parametres-ia-locale-installee");

    note.cliquer("ia_locale_supprimer");
    ASSERT_TRUE(note.attendre("ia_locale_installer")) << note.journal();
    EXPECT_EQ(texte(note, "ia_locale_ligne"), "Local AI: not installed");
    EXPECT_FALSE(fs::exists(runtime));
    note.capture("parametres-ia-locale-supprimee");

    // Quitting stops the server the application started.
    shell("kill -TERM " + std::to_string(note.pid()));
    EXPECT_EQ(note.fin(), 0);
    const auto demarrages = zeltra::test::lire_journal_faux_llama(note.dossier / "demarrages.txt");
    EXPECT_FALSE(demarrages.empty());
    for (const auto& demarrage : demarrages)
        EXPECT_NE(::kill(demarrage.pid, 0), 0);
}

// Every text of the tab in the user's language: the store, the key's
// length, the local AI's sizes and a download that cannot reach its site.
TEST(ParametresIABureau, TheStoreTheKeyTheSizesAndADownloadFailureInTheUsersLanguage)
{
    struct Cas {
        std::string langue;
        std::string coffre;
        std::string cle;
        std::string bouton;
        std::string telechargement;
        std::string echec;
    };
    const Cas cas[] = {
        {"fr", "Les clés sont rangées dans : fichiers protégés (repli, moins sûr qu'un coffre système)",
         "Clé enregistrée : sk-…89 (20 caractères)", "Installer (1,1 Go)", "Téléchargement : 1,1 Go",
         "adresse injoignable : "},
        {"en", "Keys are kept in: protected files (fallback, less safe than a system keyring)",
         "Saved key: sk-…89 (20 characters)", "Install (1.1 GB)", "Download: 1.1 GB", "address unreachable: "},
        {"es", "Las claves se guardan en: archivos protegidos (alternativa, menos segura que un llavero del sistema)",
         "Clave guardada: sk-…89 (20 caracteres)", "Instalar (1,1 GB)", "Descarga: 1,1 GB", "dirección inaccesible: "},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.langue);
        zeltra::test::NoteReelle note;
        // Nothing listens there: the connection is refused at once.
        preparer(note,
                 {{"langue", c.langue},
                  {"ai", {{"provider", "openai"}}},
                  {"ia_locale", {{"origine_moteur", "http://127.0.0.1:9"}, {"origine_modele", "http://127.0.0.1:9"}}}});
        fs::create_directories(config_dir(note) / "secrets");
        std::ofstream(config_dir(note) / "secrets/openai_api_key") << CLE;
        note.demarrer();
        note.cliquer("parametres");
        ASSERT_TRUE(note.attendre("reapparition")) << note.journal();
        note.cliquer("reapparition");
        shell("xdotool key --clearmodifiers ctrl+Tab");
        shell("xdotool key --clearmodifiers ctrl+Tab");
        ASSERT_TRUE(note.attendre("fournisseur_custom")) << note.journal();

        EXPECT_TRUE(texte(note, "coffre_ia").starts_with(c.coffre)) << texte(note, "coffre_ia");
        EXPECT_TRUE(affiche(note, "etat_cle_ia", c.cle)) << texte(note, "etat_cle_ia");
        EXPECT_EQ(texte(note, "ia_locale_installer"), c.bouton);
        note.capture("parametres-ia-langue-" + c.langue);

        note.cliquer("ia_locale_installer");
        ASSERT_TRUE(note.attendre("installer_ia_locale")) << note.journal();
        EXPECT_EQ(texte(note, "telechargement_ia_locale"), c.telechargement);
        note.capture("ia-locale-tailles-" + c.langue);
        note.cliquer("installer_ia_locale");
        ASSERT_TRUE(note.attendre("ok_echec_ia_locale", true, 30s)) << note.journal();
        const auto message = texte(note, "echec_ia_locale");
        EXPECT_NE(message.find(c.echec), std::string::npos) << message;
        note.capture("ia-locale-echec-" + c.langue);
        note.cliquer("ok_echec_ia_locale");
        EXPECT_TRUE(note.attendre("echec_ia_locale", false)) << note.journal();
    }
}
