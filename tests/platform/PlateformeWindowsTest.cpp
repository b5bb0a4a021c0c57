// Windows: folders under %APPDATA% and %LOCALAPPDATA%, the former product's
// folders taken over, start at login through the Run key, and the language
// the installer recorded. The registry is checked and written with the
// system's own reg.exe, a real child process.
#include "platform/PlateformeWindows.h"
#include "AttenteSortie.h"
#include "platform/processus/ProcessusEnfant.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zeltra::OptionsProcessus;
using zeltra::PlateformeWindows;
using zeltra::ProcessusEnfant;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;

// Read and changed through the wide functions, so a profile path with accents survives saving and
// restoring.
const wchar_t* const VARIABLES[] = {L"APPDATA", L"LOCALAPPDATA", L"USERPROFILE"};
// Both keys lie under HKEY_CURRENT_USER, which the redirected profile variables do not affect: the
// tests change the account's real values, hence the saving and restoring in the fixture.
const char* const CLE_RUN = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const CLE_PRODUIT = "HKCU\\Software\\ZELTRA-TECH\\Zeltra Memo";

void definir(const wchar_t* nom, const std::optional<fs::path>& valeur)
{
    // An empty value removes the variable from the C runtime's copy and the process's.
    ::_wputenv_s(nom, valeur ? valeur->c_str() : L"");
}

void ecrire(const fs::path& fichier, const std::string& texte)
{
    fs::create_directories(fichier.parent_path());
    // Binary mode writes the text without turning line feeds into carriage return and line feed
    // pairs.
    std::ofstream(fichier, std::ios::binary) << texte;
}

struct Resultat {
    // Stays -1 when the command times out, and reg also uses -1 when the child has no status, so
    // callers that compare with 0 see a failure.
    int statut = -1;
    std::string sortie;
};

Resultat reg(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "reg");
    OptionsProcessus options;
    // Captured so that valeur_registre can parse the output, and so that the messages of a failed
    // query or deletion stay out of the test's own output.
    options.sortie_capturee = true;
    options.erreurs_capturees = true;
    ProcessusEnfant enfant(std::move(arguments), options);
    if (!enfant.attendre(60s))
        return {};
    return {enfant.statut().value_or(-1), enfant.sortie()};
}

// The data of a REG_SZ value as `reg query` prints it, absent when there is none.
std::optional<std::string> valeur_registre(const char* cle, const char* nom)
{
    // reg query ends with a non-zero status when the key or the value is missing.
    const Resultat r = reg({"query", cle, "/v", nom});
    if (r.statut != 0)
        return std::nullopt;
    const auto type = r.sortie.find("REG_SZ");
    if (type == std::string::npos)
        return std::nullopt;
    // The 6 is the length of REG_SZ. In a line such as "Langue    REG_SZ    French", the search
    // skips the blanks after the type and then stops at the line end, leaving French.
    const auto debut = r.sortie.find_first_not_of(' ', type + 6);
    const auto fin = r.sortie.find_first_of("\r\n", debut);
    return r.sortie.substr(debut, fin - debut);
}

// Every test gets its own profile; the person's own values come back after.
class PlateformeWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const wchar_t* nom : VARIABLES) {
            const wchar_t* valeur = ::_wgetenv(nom);
            // Copied into a path, as the calls below change the environment that the pointer
            // refers to. A missing variable is stored as nullopt, which definir later turns into a
            // removal.
            sauvees_.emplace_back(nom, valeur != nullptr ? std::optional<fs::path>(valeur) : std::nullopt);
        }
        // USERPROFILE is redirected too, since it is the fallback for the other two.
        definir(L"USERPROFILE", profil_ / "profil");
        definir(L"APPDATA", profil_ / "Roaming");
        definir(L"LOCALAPPDATA", profil_ / "Local");
        // Read before a test body can change them; nullopt tells TearDown to delete the value
        // instead of writing it back.
        demarrage_ = valeur_registre(CLE_RUN, "Zeltra Memo");
        langue_ = valeur_registre(CLE_PRODUIT, "Langue");
    }
    void TearDown() override
    {
        for (const auto& [nom, valeur] : sauvees_)
            definir(nom, valeur);
        // The /f option answers the overwrite or delete prompt in advance. Results are ignored:
        // deleting a value that is not there fails, but leaves the wanted state.
        if (demarrage_)
            reg({"add", CLE_RUN, "/v", "Zeltra Memo", "/t", "REG_SZ", "/d", *demarrage_, "/f"});
        else
            reg({"delete", CLE_RUN, "/v", "Zeltra Memo", "/f"});
        if (langue_)
            reg({"add", CLE_PRODUIT, "/v", "Langue", "/t", "REG_SZ", "/d", *langue_, "/f"});
        else
            reg({"delete", CLE_PRODUIT, "/v", "Langue", "/f"});
    }

    RepertoireTemporaire profil_;
    PlateformeWindows plateforme_;

private:
    // The names point to string literals in VARIABLES, so they need no copy; the values do.
    std::vector<std::pair<const wchar_t*, std::optional<fs::path>>> sauvees_;
    std::optional<std::string> demarrage_;
    std::optional<std::string> langue_;
};

TEST_F(PlateformeWindowsTest, LesDossiersSuiventAppdataEtLocalappdataOuLeProfil)
{
    const fs::path roaming = profil_ / "Roaming" / "ZELTRA-TECH" / "Zeltra Memo";
    const fs::path local = profil_ / "Local" / "ZELTRA-TECH" / "Zeltra Memo";
    // The fallback is the profile folder itself, with no AppData level in between.
    const fs::path profil = profil_ / "profil" / "ZELTRA-TECH" / "Zeltra Memo";
    struct Cas {
        bool appdata;
        bool localappdata;
        fs::path config;
        fs::path etat;
    };
    // The two variables fall back separately: with APPDATA missing, configuration and data move to
    // the profile while state and logs stay under Local.
    const Cas cas[] = {
        {true, true, roaming, local},
        {false, true, profil, local},
        {true, false, roaming, profil},
        {false, false, profil, profil},
    };
    for (const auto& c : cas) {
        // A failing case shows as two digits, for example 01 for APPDATA missing and LOCALAPPDATA
        // set.
        SCOPED_TRACE(std::to_string(c.appdata) + std::to_string(c.localappdata));
        definir(L"APPDATA", c.appdata ? std::optional(profil_ / "Roaming") : std::nullopt);
        definir(L"LOCALAPPDATA", c.localappdata ? std::optional(profil_ / "Local") : std::nullopt);
        EXPECT_EQ(plateforme_.config_dir(), c.config);
        EXPECT_EQ(plateforme_.data_dir(), c.config / "data");
        EXPECT_EQ(plateforme_.state_dir(), c.etat / "state");
        // A sibling of the state folder, not inside it.
        EXPECT_EQ(plateforme_.log_dir(), c.etat / "logs");
    }
}

TEST_F(PlateformeWindowsTest, PreparerCreeLesQuatreDossiersEtNeChangeRienLaSecondeFois)
{
    plateforme_.preparer();
    for (const auto& dossier :
         {plateforme_.config_dir(), plateforme_.data_dir(), plateforme_.state_dir(), plateforme_.log_dir()})
        EXPECT_TRUE(fs::is_directory(dossier)) << dossier;
    // A file placed between the two calls shows that the second one leaves existing content alone.
    ecrire(plateforme_.config_dir() / "config.json", "{}");
    plateforme_.preparer();
    EXPECT_EQ(lire_fichier(plateforme_.config_dir() / "config.json"), "{}");
}

TEST_F(PlateformeWindowsTest, LesAnciensDossiersSontRepris)
{
    const fs::path roaming = profil_ / "Roaming" / "ZELTRA-TECH";
    const fs::path local = profil_ / "Local" / "ZELTRA-TECH";
    // Data sits inside the configuration folder, so taking over the one former folder under
    // Roaming carries both; state comes from its own folder under Local.
    ecrire(roaming / "Pinola" / "config.json", "{\"langue\": \"fr\"}");
    ecrire(roaming / "Pinola" / "data" / "pinola.sqlite3", "base");
    ecrire(local / "Pinola" / "state" / "positions.json", "[]");

    plateforme_.preparer();
    EXPECT_FALSE(fs::exists(roaming / "Pinola"));
    EXPECT_FALSE(fs::exists(local / "Pinola"));
    EXPECT_EQ(lire_fichier(plateforme_.config_dir() / "config.json"), "{\"langue\": \"fr\"}");
    EXPECT_EQ(lire_fichier(plateforme_.data_dir() / "pinola.sqlite3"), "base");
    EXPECT_EQ(lire_fichier(plateforme_.state_dir() / "positions.json"), "[]");

    // Both there: neither is touched.
    ecrire(roaming / "Pinola" / "config.json", "ancien");
    plateforme_.preparer();
    EXPECT_EQ(lire_fichier(roaming / "Pinola" / "config.json"), "ancien");
    EXPECT_EQ(lire_fichier(plateforme_.config_dir() / "config.json"), "{\"langue\": \"fr\"}");
}

TEST_F(PlateformeWindowsTest, LeDemarrageAutomatiqueEstLaValeurRun)
{
    const std::string commande = "\"C:\\Program Files\\Zeltra Memo\\zeltra-memo.exe\" run";
    // Brings the account to a known start, since it may already hold the value.
    plateforme_.activer_demarrage_auto(false, commande);
    EXPECT_FALSE(plateforme_.demarrage_auto_actif());
    // Read back through reg.exe and not through the platform object, so its writing and reading
    // are not checked only against each other.
    EXPECT_EQ(valeur_registre(CLE_RUN, "Zeltra Memo"), std::nullopt);

    plateforme_.activer_demarrage_auto(true, "\"C:\\ancien\\zeltra-memo.exe\" run");
    // A second activation replaces the command of the first instead of keeping it.
    plateforme_.activer_demarrage_auto(true, commande);
    EXPECT_TRUE(plateforme_.demarrage_auto_actif());
    EXPECT_EQ(valeur_registre(CLE_RUN, "Zeltra Memo"), commande);

    plateforme_.activer_demarrage_auto(false, commande);
    EXPECT_FALSE(plateforme_.demarrage_auto_actif());
    EXPECT_EQ(valeur_registre(CLE_RUN, "Zeltra Memo"), std::nullopt);

    // Whatever its data, the value's presence is the setting.
    ASSERT_EQ(reg({"add", CLE_RUN, "/v", "Zeltra Memo", "/t", "REG_SZ", "/d", "autre chose", "/f"}).statut, 0);
    EXPECT_TRUE(plateforme_.demarrage_auto_actif());
}

TEST_F(PlateformeWindowsTest, LaLangueDeLInstallateurEstLueDansLeRegistre)
{
    reg({"delete", CLE_PRODUIT, "/v", "Langue", "/f"});
    EXPECT_EQ(plateforme_.langue_installateur(), std::nullopt);

    // Letter case and a region suffix do not matter: FRENCH and fr_CA both give fr. Spanish gives
    // es, so taking the first two letters would not be enough. An unknown name or a single letter
    // gives no language instead of a default.
    const std::pair<const char*, std::optional<std::string>> cas[] = {
        {"French", "fr"}, {"FRENCH", "fr"}, {"english", "en"},        {"Spanish", "es"},   {"fr_CA", "fr"},
        {"ES-mx", "es"},  {"en", "en"},     {"German", std::nullopt}, {"f", std::nullopt}, {"Deutsch", std::nullopt},
    };
    for (const auto& [valeur, attendu] : cas) {
        SCOPED_TRACE(valeur);
        // If this write failed, the value of the previous case would still be there and make the
        // next check misleading, so the test stops.
        ASSERT_EQ(reg({"add", CLE_PRODUIT, "/v", "Langue", "/t", "REG_SZ", "/d", valeur, "/f"}).statut, 0);
        EXPECT_EQ(plateforme_.langue_installateur(), attendu);
    }
}

TEST_F(PlateformeWindowsTest, LaCommandeDeLancementCiteLeCheminDuProgramme)
{
    const fs::path dossier = profil_ / "Program Files" / "Zeltra Memo";
    fs::create_directories(dossier);
    const fs::path programme = dossier / "zeltra-memo.exe";
    // The helper prints the command for its own location, so it is copied under a path with
    // spaces, where the quotes matter.
    fs::copy_file(ZM_AFFICHER_COMMANDE, programme);
    OptionsProcessus options;
    options.sortie_capturee = true;
    ProcessusEnfant enfant({programme.string()}, options);
    ASSERT_TRUE(enfant.attendre(60s));
    EXPECT_EQ(enfant.sortie(), "\"" + programme.string() + "\" run");
}

} // namespace
