/*
 * Checks the Vosk engine and the loading of its shared library, with the real library but without
 * a working model. An engine joins a model folder and a library: it is available when both are
 * there, yet the model is only read when a transcription starts, which is where a broken one is
 * reported. The library is looked for in a list of places that an environment variable can
 * replace. A WAV file of silence is written before each test, so that failures come from the
 * library or the model.
 */
#include "speech/moteurs/DicteeVosk.h"
#include "speech/DicteeIndisponible.h"
#include "speech/moteurs/BibliothequeVosk.h"

#include "WavDeTest.h"
#include "i18n/Traduction.h"
#include "support/Environnement.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace
{

using zeltra::BibliothequeVosk;
using zeltra::DicteeIndisponible;
using zeltra::DicteeVosk;
using zeltra::test::RepertoireTemporaire;

class DicteeVoskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zeltra::definir_langue("fr");
        zeltra::test::ecrire_silence(wav_, 0.5);
    }
    void TearDown() override { zeltra::definir_langue("en"); }

    // The real library, as scripts/install-deps.sh leaves it.
    static std::shared_ptr<const BibliothequeVosk> vosk()
    {
        // `ADD_FAILURE` does not stop the test and the library is returned even when it did not
        // load, so a caller that needs it must still assert `chargee()`.
        auto bibliotheque = BibliothequeVosk::du_programme();
        if (!bibliotheque->chargee())
            ADD_FAILURE() << "libvosk absente (scripts/install-deps.sh) : " << bibliotheque->erreur();
        return bibliotheque;
    }

    static std::string echec(const DicteeVosk& moteur, const std::filesystem::path& wav)
    {
        // The prefix keeps a transcription from being mistaken for an error message when both are
        // compared as plain strings.
        try {
            return "réussite : " + moteur.transcrire(wav);
        } catch (const DicteeIndisponible& e) {
            return e.what();
        }
    }

    static void ecrire(const std::filesystem::path& fichier, const std::string& contenu)
    {
        std::filesystem::create_directories(fichier.parent_path());
        std::ofstream{fichier, std::ios::binary} << contenu;
    }

    static std::string octets_au_hasard(std::size_t taille)
    {
        // The fixed seed gives the same garbage at each run, so the broken model is refused for
        // the same reason each time.
        std::mt19937 alea{42};
        std::string octets(taille, '\0');
        for (auto& octet : octets)
            octet = static_cast<char>(alea() & 0xFF);
        return octets;
    }

    // Must stay before `wav_`, whose initialiser builds its path from it.
    RepertoireTemporaire dossier_;
    std::filesystem::path wav_ = dossier_ / "dictee.wav";
};

TEST_F(DicteeVoskTest, LaVraieBibliothequeSeChargeEtUnModeleAbsentOuCasseEstSignaleAvecSonChemin)
{
    const auto bibliotheque = vosk();
    ASSERT_TRUE(bibliotheque->chargee());
    // Compares the shared pointers themselves: the program's library is one shared instance, not
    // one loaded again at each call.
    EXPECT_EQ(BibliothequeVosk::du_programme(), bibliotheque);

    const auto absent = dossier_ / "modeles" / "vosk-model-small-fr-0.22";
    const auto vide = dossier_ / "vide";
    std::filesystem::create_directories(vide);
    // The layout Vosk looks for, filled with garbage: the model is read, and refused.
    const auto casse = dossier_ / "cassé";
    ecrire(casse / "am" / "final.mdl", octets_au_hasard(5000));
    ecrire(casse / "conf" / "mfcc.conf", "");
    ecrire(casse / "conf" / "model.conf", "--min-active=200\n");
    ecrire(casse / "graph" / "HCLr.fst", octets_au_hasard(3000));
    // A file where the folder should be.
    const auto fichier = dossier_ / "fichier";
    ecrire(fichier, "pas un dossier");

    // Availability looks no further than the folder. An empty one and one full of garbage both
    // count as available, and only transcribing reveals that they hold no usable model.
    const struct {
        std::filesystem::path modele;
        bool disponible;
    } cas[] = {{absent, false}, {fichier, false}, {vide, true}, {casse, true}};
    for (const auto& [modele, disponible] : cas) {
        const DicteeVosk moteur{modele, bibliotheque};
        EXPECT_EQ(moteur.nom(), "vosk");
        EXPECT_EQ(moteur.disponible(), disponible) << modele;
        // The four cases end in the same message, so the path in it is what tells the user which
        // folder to look at.
        const std::string attendu = "Modèle vocal introuvable : " + modele.string();
        EXPECT_EQ(echec(moteur, wav_), attendu);
        // A failed load is not kept: the next transcription tries again.
        EXPECT_EQ(echec(moteur, wav_), attendu);
        // Without a library given, the program's own is used.
        EXPECT_EQ(DicteeVosk{modele}.disponible(), disponible) << modele;
    }
}

TEST_F(DicteeVoskTest, SansLaBibliothequeLeMoteurEstIndisponibleMemeAvecUnModele)
{
    // The model folder exists, so the library alone can make the engine unavailable.
    const auto modele = dossier_ / "modele";
    std::filesystem::create_directories(modele);
    const auto faux = dossier_ / "libvosk.so";
    ecrire(faux, "pas une bibliothèque");

    // In turn: a missing file, a file that is not a library, and no place at all. Even the empty
    // list must leave an explanation in `erreur()`.
    const std::vector<std::filesystem::path> essais[] = {{dossier_ / "absente" / "libvosk.so"}, {faux}, {}};
    for (const auto& chemins : essais) {
        const auto bibliotheque = std::make_shared<const BibliothequeVosk>(chemins);
        EXPECT_FALSE(bibliotheque->chargee());
        EXPECT_FALSE(bibliotheque->erreur().empty());
        const DicteeVosk moteur{modele, bibliotheque};
        EXPECT_FALSE(moteur.disponible());
        EXPECT_EQ(echec(moteur, wav_), "La bibliothèque Vosk n'a pas pu être chargée.");
    }
    // Missing and broken files are passed over for the next one.
    std::filesystem::path reelle;
    // Keeps the first place that exists, in search order.
    for (const auto& chemin : BibliothequeVosk::emplacements())
        if (std::filesystem::exists(chemin) && reelle.empty())
            reelle = chemin;
    ASSERT_FALSE(reelle.empty()) << "libvosk absente (scripts/install-deps.sh)";
    // The real library comes last, so loading succeeds only if both bad places are skipped. The
    // extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((BibliothequeVosk{{dossier_ / "absente.so", faux, reelle}}.chargee()));
}

TEST_F(DicteeVoskTest, LaVariableDEnvironnementRemplaceLesEmplacementsHabituels)
{
    // Read before the variable is touched, as the reference for the end of the test. It assumes
    // the variable is not already set in the environment.
    const auto habituels = BibliothequeVosk::emplacements();
    ASSERT_GE(habituels.size(), 2U);
    EXPECT_EQ(habituels.back(), "libvosk.so");
    zeltra::test::definir_variable(BibliothequeVosk::VARIABLE, "/nulle/part/libvosk.so");
    // The variable replaces the whole list and is not put in front of it, so a wrong path does not
    // fall back to the usual places.
    EXPECT_EQ(BibliothequeVosk::emplacements(), std::vector<std::filesystem::path>{"/nulle/part/libvosk.so"});
    EXPECT_FALSE(BibliothequeVosk{BibliothequeVosk::emplacements()}.chargee());
    // An empty value counts as no value: the usual places come back.
    zeltra::test::definir_variable(BibliothequeVosk::VARIABLE, "");
    EXPECT_EQ(BibliothequeVosk::emplacements(), habituels);
    // The environment belongs to the whole process, so the variable must not outlive this test.
    zeltra::test::retirer_variable(BibliothequeVosk::VARIABLE);
}

} // namespace
