/*
 * Checks how the dictation section of the configuration becomes a session, and which address and
 * digest the voice model is downloaded with. Sections are passed directly as JSON to build or
 * rebuild a session, while the download options go through a real config.json read by Config. Odd
 * values are mixed in to pin down the fallbacks.
 */
#include "app/ConstruireDictee.h"
#include "config/Config.h"
#include "speech/moteurs/SessionDictee.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace zeltra;
using Json = nlohmann::ordered_json;

TEST(ConstruireDictee, TheSectionGivesTheEngineAndABoundedLongestRecording)
{
    const test::RepertoireTemporaire donnees;
    struct Cas {
        Json section;
        std::string moteur;
        int duree_max;
    };
    // A section that is not an object reads like an empty one. For duree_max, the text "20" is
    // taken as the number 20, "beaucoup" falls back to 15, and 0 or -3 is raised to 1.
    for (const auto& cas : {
             Cas{Json::object(), "vosk", 15},
             Cas{Json(5), "vosk", 15},
             Cas{{{"moteur", "commande"}, {"commande", "cat"}, {"duree_max", 7}}, "commande", 7},
             Cas{{{"duree_max", "20"}}, "vosk", 20},
             Cas{{{"duree_max", "beaucoup"}}, "vosk", 15},
             // arecord would take 0 as a recording without end.
             Cas{{{"duree_max", 0}}, "vosk", 1},
             Cas{{{"duree_max", -3}, {"peripherique", "pas un nombre"}}, "vosk", 1},
         }) {
        SCOPED_TRACE(cas.section.dump());
        const auto session = construire_dictee(cas.section, donnees.chemin());
        EXPECT_EQ(session->moteur()->nom(), cas.moteur);
        EXPECT_EQ(session->duree_max(), cas.duree_max);
        // Building a session must not start a recording.
        EXPECT_FALSE(session->en_cours());
    }
}

TEST(ConstruireDictee, AReloadReplacesThePartsOfTheSameSession)
{
    const test::RepertoireTemporaire donnees;
    const auto session = construire_dictee(Json::object(), donnees.chemin());
    const auto enregistreur = session->enregistreur();
    // The session is changed in place, so whoever holds it sees the new engine, recorder and limit
    // without fetching another.
    reconstruire_dictee(*session, {{"moteur", "commande"}, {"commande", "cat"}, {"duree_max", 9}}, donnees.chemin());
    EXPECT_EQ(session->moteur()->nom(), "commande");
    EXPECT_TRUE(session->moteur()->disponible());
    EXPECT_EQ(session->duree_max(), 9);
    EXPECT_NE(session->enregistreur(), enregistreur);
}

TEST(ConstruireDictee, TheModelComesFromTheConfiguredOriginAndIsAlwaysChecked)
{
    const test::RepertoireTemporaire dossier;
    const auto options = [&](const Json& dictee) {
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before Config reads it.
        std::ofstream(dossier / "config.json") << Json{{"dictee", dictee}}.dump();
        return telechargement_modele(Config::charger(dossier / "config.json"));
    };
    // The digest expected in lower case for the 64 capital A given below.
    const std::string autre(64, 'a');
    struct Cas {
        Json dictee;
        std::string adresse;
        std::string empreinte;
    };
    // The origin's final slash must not be doubled in the address. Of the two near misses at the
    // end, one digest is a character short, the other has 64 characters but ends in g, which is
    // not hexadecimal.
    for (const auto& cas : {
             Cas{Json::object(), "https://alphacephei.com/vosk/models/vosk-model-small-fr-0.22.zip", EMPREINTE_MODELE},
             Cas{{{"origine_modeles", "http://127.0.0.1:9/"}, {"empreinte_modele", std::string(64, 'A')}},
                 "http://127.0.0.1:9/vosk/models/vosk-model-small-fr-0.22.zip",
                 autre},
             // Anything but a whole digest keeps the built-in one: the check never goes off.
             Cas{{{"empreinte_modele", ""}}, adresse_modele(), EMPREINTE_MODELE},
             Cas{{{"empreinte_modele", nullptr}}, adresse_modele(), EMPREINTE_MODELE},
             Cas{{{"empreinte_modele", std::string(63, 'a')}}, adresse_modele(), EMPREINTE_MODELE},
             Cas{{{"empreinte_modele", std::string(63, 'a') + "g"}}, adresse_modele(), EMPREINTE_MODELE},
         }) {
        SCOPED_TRACE(cas.dictee.dump());
        const auto o = options(cas.dictee);
        EXPECT_EQ(o.adresse, cas.adresse);
        EXPECT_EQ(o.empreinte, cas.empreinte);
    }
}
