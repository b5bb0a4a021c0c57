/*
 * Checks how the configuration is read from and written to a JSON file. The tests put a text in a
 * temporary folder, load it with Config::charger and compare the result with the defaults carrying
 * the same change. Loading merges the file over the defaults and writes nothing, leaving that to
 * sauver, whose output is compared as bytes or parsed again to see the order of the keys. An
 * unusable file gives the defaults instead of an error, while a failing save goes through the
 * shared fixture.
 */
#include "config/Config.h"
#include "config/SauvegardeRatee.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using zeltra::Config;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;
using zeltra::test::SauvegardeRatee;

void ecrire(const fs::path& fichier, const std::string& texte)
{
    // Binary mode keeps the bytes as given, which the byte order mark and the invalid UTF-8 below
    // rely on. The unnamed stream closes at the end of the statement, so the text is in the file
    // before the caller loads it.
    std::ofstream(fichier, std::ios::binary) << texte;
}

// The file written for the defaults, byte for byte: the keys, their order,
// two-space indentation and no final line break.
const char* const FICHIER_PAR_DEFAUT = R"({
  "version": 1,
  "ui": {
    "reapparition_minutes": 10,
    "taille_police": 14,
    "largeur": 330,
    "hauteur": 470
  },
  "ai": {
    "provider": "none",
    "model": "",
    "base_url": ""
  },
  "sync": {
    "zeltra_core": {
      "enabled": false,
      "url": "http://127.0.0.1:18787",
      "host": "127.0.0.1:8787",
      "interval_seconds": 5
    }
  },
  "notifications": {
    "desktop": true
  },
  "alertes": {
    "son": true,
    "notification": true
  },
  "dictee": {
    "moteur": "vosk",
    "modele_vosk": "",
    "commande": "",
    "duree_max": 15,
    "origine_modeles": "https://alphacephei.com"
  },
  "ia_locale": {
    "origine_moteur": "https://github.com",
    "origine_modele": "https://huggingface.co"
  },
  "tray": {
    "enabled": true
  },
  "langue": "",
  "onboarding_fait": false
})";

TEST(Config, SansFichierLesDefautsSontLusEtRienNEstCreeAvantSauver)
{
    RepertoireTemporaire tmp;
    const fs::path chemin = tmp / "conf/config.json";
    Config config = Config::charger(chemin);

    EXPECT_EQ(config.chemin(), chemin);
    EXPECT_EQ(config.donnees(), Config::DEFAUTS());
    EXPECT_EQ(config.get({"ui", "largeur"}), 330);
    EXPECT_EQ(config.get({"sync", "zeltra_core", "host"}), "127.0.0.1:8787");
    EXPECT_EQ(config.get({"ui", "mode_fenetre"}, "auto"), "auto");
    EXPECT_TRUE(config.get({"dictee", "peripherique"}).is_null());
    EXPECT_EQ(config.get({}), Config::DEFAUTS());
    // Loading must not create even the parent folder; sauver creates it below.
    EXPECT_FALSE(fs::exists(tmp / "conf"));

    config.sauver();
    EXPECT_EQ(lire_fichier(chemin), FICHIER_PAR_DEFAUT);
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "conf"), fs::directory_iterator()), 1)
        << "config.tmp left behind";
}

TEST(Config, LeFichierEstFusionneSurLesDefautsAChaqueNiveau)
{
    struct Cas {
        const char* fichier;
        std::function<void(Json&)> changement;
    };
    // Each case gives a file and the edits that turn the defaults into the expected result, so
    // whatever the file leaves out must keep its default.
    const Cas cas[] = {
        {R"({"ui": {"largeur": 400}})", [](Json& j) { j["ui"]["largeur"] = 400; }},
        // Editors on Windows may start the file with a byte order mark.
        {"\xEF\xBB\xBF{\"langue\": \"fr\"}", [](Json& j) { j["langue"] = "fr"; }},
        {R"({"sync": {"zeltra_core": {"enabled": true}}})",
         [](Json& j) { j["sync"]["zeltra_core"]["enabled"] = true; }},
        // Any value that is not an object wins, even over an object.
        {R"({"ui": 5, "ai": [], "langue": null})",
         [](Json& j) {
             j["ui"] = 5;
             j["ai"] = Json::array();
             j["langue"] = nullptr;
         }},
        {R"({"dictee": {"peripherique": null, "duree_max": "long"}})",
         [](Json& j) {
             // Types are not checked against the defaults: a text replaces the number 15, and a
             // null is stored under a key the defaults lack.
             j["dictee"]["duree_max"] = "long";
             j["dictee"]["peripherique"] = nullptr;
         }},
    };
    RepertoireTemporaire tmp;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        ecrire(tmp / "config.json", c.fichier);
        Json attendu = Config::DEFAUTS();
        c.changement(attendu);
        EXPECT_EQ(Config::charger(tmp / "config.json").donnees(), attendu);
    }
}

TEST(Config, GetRendLeDefautDesQuUnNiveauManque)
{
    RepertoireTemporaire tmp;
    ecrire(tmp / "config.json", R"({"ui": 5, "langue": "fr", "ai": {"model": null}})");
    const Config config = Config::charger(tmp / "config.json");

    EXPECT_EQ(config.get({"ui"}), 5);
    // ui holds the number 5, so there is no level to go down into; the default comes back instead
    // of a type error, as for the text in langue.
    EXPECT_EQ(config.get({"ui", "largeur"}, "d"), "d");
    EXPECT_EQ(config.get({"langue", "x"}, 7), 7);
    EXPECT_EQ(config.get({"tray", "absent"}, true), true);
    EXPECT_TRUE(config.get({"ai", "absent"}).is_null());
    // A stored null is a value, not a missing key.
    EXPECT_TRUE(config.get({"ai", "model"}, "defaut").is_null());
}

TEST(Config, LesMembresInconnusSontGardesApresLesConnusDansLOrdreLu)
{
    RepertoireTemporaire tmp;
    const fs::path chemin = tmp / "config.json";
    // zz comes before aa, and largeur after nouveau, so that the order read, the order of the
    // defaults and an alphabetical sort give different results.
    ecrire(chemin, R"({"zz": 1, "langue": "es", "ui": {"nouveau": [1, 2], "largeur": 400, "autre": {}},
                       "dictee": {"commande": "whisper « é »"}, "aa": "x"})");
    Config config = Config::charger(chemin);
    // donnees() hands out the live document: edits made through it are what sauver writes, and new
    // keys go last.
    config.donnees()["ajoute"] = true;
    config.donnees()["ui"]["mode_fenetre"] = "splash";
    config.sauver();

    const Json relu = Json::parse(lire_fichier(chemin));
    std::vector<std::string> cles;
    for (const auto& [cle, valeur] : relu.items())
        cles.push_back(cle);
    EXPECT_EQ(cles, (std::vector<std::string>{"version", "ui", "ai", "sync", "notifications", "alertes", "dictee",
                                              "ia_locale", "tray", "langue", "onboarding_fait", "zz", "aa", "ajoute"}));
    cles.clear();
    for (const auto& [cle, valeur] : relu["ui"].items())
        cles.push_back(cle);
    // largeur keeps its third place from the defaults although the file had it after nouveau.
    EXPECT_EQ(cles, (std::vector<std::string>{"reapparition_minutes", "taille_police", "largeur", "hauteur", "nouveau",
                                              "autre", "mode_fenetre"}));
    EXPECT_EQ(relu["ui"]["nouveau"], Json::parse("[1, 2]"));
    EXPECT_EQ(relu["aa"], "x");
    // Non-ASCII text is written as it is, not escaped.
    EXPECT_NE(lire_fichier(chemin).find(R"("commande": "whisper « é »")"), std::string::npos);
    EXPECT_EQ(Config::charger(chemin).donnees(), config.donnees());
}

TEST(Config, UnFichierInutilisableDonneLesDefautsSansEtreTouche)
{
    // Valid JSON whose top level is not an object is refused like broken text. So are an unclosed
    // object, invalid UTF-8 and a second document after the first.
    const std::string cas[] = {
        "pas du json",          "[1, 2, 3]", "42", "", R"({"ui": {"largeur": 400})", "{\"langue\": \"\xff\xfe\"}",
        R"({"a": 1} {"b": 2})",
    };
    RepertoireTemporaire tmp;
    const fs::path chemin = tmp / "config.json";
    for (const auto& texte : cas) {
        SCOPED_TRACE(texte);
        ecrire(chemin, texte);
        EXPECT_EQ(Config::charger(chemin).donnees(), Config::DEFAUTS());
        EXPECT_EQ(lire_fichier(chemin), texte);
    }

    // The next save replaces the bad file with the defaults and the changes.
    Config config = Config::charger(chemin);
    config.donnees()["langue"] = "fr";
    config.sauver();
    EXPECT_EQ(Config::charger(chemin).get({"langue"}), "fr");
}

TEST(Config, UnCheminIllisibleDonneLesDefauts)
{
    RepertoireTemporaire tmp;
    // A folder under the file's name exists but cannot be read as a file; charger must still
    // return instead of throwing.
    fs::create_directories(tmp / "config.json");
    EXPECT_EQ(Config::charger(tmp / "config.json").donnees(), Config::DEFAUTS());
}

TEST_F(SauvegardeRatee, TemporaireOccupeParUnDossier)
{
    // The new folder is empty, and fs::remove deletes an empty folder as readily as a file, so a
    // careless cleanup after the failure would show here.
    fs::create_directory(temporaire_);
    verifier_echec();
    EXPECT_TRUE(fs::is_directory(temporaire_)) << "someone else's directory must not be removed";
}

} // namespace
