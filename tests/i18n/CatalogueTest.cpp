/*
 * Checks how a Catalogue finds, formats, caches and reloads message tables, and how it announces a
 * language change. Text is looked up in the current language, then in English, and the key itself
 * is returned when both fail. Tables come from a reader function, either one over a temporary
 * folder or a lambda that counts, throws or blocks, and each is kept after its first read until
 * the reader is replaced. The last tests cover listeners and lookups made while another thread
 * switches languages.
 */
#include "i18n/Catalogue.h"

#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zeltra
{
namespace
{

class CatalogueTest : public ::testing::Test
{
protected:
    void ecrire(const std::string& nom, const std::string& contenu)
    {
        std::ofstream(dossier_ / nom, std::ios::binary) << contenu;
    }

    void SetUp() override
    {
        // The three files differ on purpose: "seul_en" exists only in English, "vide_fr" is empty
        // only in French, "vide_partout" is empty in English and absent elsewhere, and "nombre" is
        // not a text.
        ecrire("en.json", R"({"commun": "common", "seul_en": "English only", "vide_fr": "English instead",
                             "rappel": "{texte} at {quand}", "vide_partout": "", "accolades": "{{literal}}"})");
        ecrire("fr.json", R"({"commun": "commun", "vide_fr": "", "rappel": "{texte} à {quand}",
                             "nombre": 3, "accolades": "{{littéral}}"})");
        ecrire("es.json", R"({"commun": "común"})");
    }

    test::RepertoireTemporaire dossier_;
    // Must stay declared after dossier_, whose path it needs while being built. It is also built
    // before SetUp() writes the files, so these tests rely on tables being read on demand and not
    // at construction.
    Catalogue catalogue_{Catalogue::depuis_dossier(dossier_.chemin())};
};

TEST_F(CatalogueTest, ChercheLaLangueCouranteDAbordPuisLAnglaisPuisLaCle)
{
    catalogue_.definir_langue("fr");
    EXPECT_EQ(catalogue_.t("commun"), "commun");
    EXPECT_EQ(catalogue_.t("seul_en"), "English only");
    EXPECT_EQ(catalogue_.t("vide_fr"), "English instead");
    // French lacks this key and the English text is empty. An empty text counts as missing, so the
    // search ends at the key.
    EXPECT_EQ(catalogue_.t("vide_partout"), "vide_partout");
    EXPECT_EQ(catalogue_.t("nulle.part"), "nulle.part");
    EXPECT_EQ(catalogue_.t("nulle.part", {{"n", 2}}), "nulle.part");
    // A member that is not text counts as missing.
    EXPECT_EQ(catalogue_.t("nombre"), "nombre");
}

TEST_F(CatalogueTest, RendLeTexteBrutSansParametresOuQuandIlsNeCorrespondentPas)
{
    catalogue_.definir_langue("fr");
    EXPECT_EQ(catalogue_.t("rappel"), "{texte} à {quand}");
    EXPECT_EQ(catalogue_.t("rappel", {}), "{texte} à {quand}");
    // Without parameters the text is not formatted at all, so doubled braces stay doubled. With
    // any parameter, even an unused one as in the last check, they shrink to single braces.
    EXPECT_EQ(catalogue_.t("accolades"), "{{littéral}}");
    // One missing parameter makes the whole text come back raw; "texte" is not filled in on its
    // own.
    EXPECT_EQ(catalogue_.t("rappel", {{"texte", "appeler"}}), "{texte} à {quand}");
    EXPECT_EQ(catalogue_.t("rappel", {{"texte", "appeler"}, {"quand", "15:00"}, {"autre", "x"}}), "appeler à 15:00");
    EXPECT_EQ(catalogue_.t("accolades", {{"x", "y"}}), "{littéral}");
}

TEST_F(CatalogueTest, UnFichierManquantOuInvalideLaisseLaLangueVide)
{
    // In order: JSON cut short, an array, a bare string, and an object whose text is not valid
    // UTF-8. Each must give an empty French table, so that "commun" falls back to the English
    // "common".
    for (const auto& contenu : {std::string("{\"commun\": "), std::string("[\"commun\"]"), std::string("\"commun\""),
                                std::string("{\"commun\": \"\xff\xfe\"}")}) {
        ecrire("fr.json", contenu);
        // A new catalogue is needed for each content, since one that had already read "fr" would
        // go on using its kept table.
        Catalogue catalogue(Catalogue::depuis_dossier(dossier_.chemin()));
        catalogue.definir_langue("fr");
        EXPECT_TRUE(catalogue.charger("fr")->empty()) << contenu;
        EXPECT_EQ(catalogue.t("commun"), "common") << contenu;
    }
    std::filesystem::remove(dossier_ / "fr.json");
    Catalogue catalogue(Catalogue::depuis_dossier(dossier_.chemin()));
    catalogue.definir_langue("fr");
    EXPECT_EQ(catalogue.t("commun"), "common");
}

TEST_F(CatalogueTest, UnLecteurQuiEchoueLaisseLaLangueVide)
{
    Catalogue catalogue([](const std::string& code) -> std::optional<std::string> {
        // Only French fails, which shows that an exception from the reader stays inside the
        // catalogue and that the English fallback still works.
        if (code == "fr")
            throw std::runtime_error("disk gone");
        return R"({"commun": "common"})";
    });
    catalogue.definir_langue("fr");
    EXPECT_EQ(catalogue.t("commun"), "common");
}

TEST_F(CatalogueTest, LitChaqueFichierUneSeuleFoisParProcessus)
{
    int lectures = 0;
    Catalogue catalogue([&lectures](const std::string&) -> std::optional<std::string> {
        ++lectures;
        return R"({"commun": "lu"})";
    });
    catalogue.definir_langue("es");
    EXPECT_EQ(catalogue.t("commun"), "lu");
    EXPECT_EQ(catalogue.t("absente"), "absente");
    catalogue.charger("es");
    catalogue.charger("en");
    // One read for "es" and one for "en", which the missing key "absente" needed. The explicit
    // charger() calls find both tables already kept.
    EXPECT_EQ(lectures, 2);

    catalogue_.definir_langue("es");
    EXPECT_EQ(catalogue_.t("commun"), "común");
    // Rewriting the file after its first read must change nothing: the kept table still answers
    // "común".
    ecrire("es.json", R"({"commun": "cambiado"})");
    EXPECT_EQ(catalogue_.t("commun"), "común");
}

TEST_F(CatalogueTest, UnNouveauLecteurRelitChaqueTableSansInvaliderCellesDejaRendues)
{
    catalogue_.definir_langue("fr");
    EXPECT_EQ(catalogue_.t("commun"), "commun");
    // Held across the change of reader, to prove below that a table already handed out keeps its
    // content.
    const auto ancienne = catalogue_.charger("fr");

    catalogue_.changer_lecteur([](const std::string& code) -> std::optional<std::string> {
        if (code == "fr")
            return R"({"commun": "installé"})";
        return std::nullopt;
    });
    EXPECT_EQ(catalogue_.t("commun"), "installé");
    // The new reader has no English, so the key comes back. Getting "English only" here would mean
    // that the old English table had survived the change.
    EXPECT_EQ(catalogue_.t("seul_en"), "seul_en");
    EXPECT_EQ(ancienne->at("commun"), "commun");
}

TEST_F(CatalogueTest, UneLectureCommenceeAvantLeChangementDeLecteurNEstPasGardee)
{
    std::promise<void> commencee;
    std::promise<void> reprendre;
    Catalogue catalogue(
        [&, attente = reprendre.get_future().share()](const std::string&) -> std::optional<std::string> {
            // Tells the test that the read is under way, then blocks until reprendre is set. A
            // promise can be set only once, so this reader must not run a second time.
            commencee.set_value();
            attente.wait();
            return R"({"commun": "ancien"})";
        });
    std::thread lent([&catalogue] { catalogue.charger("en"); });
    commencee.get_future().wait();
    catalogue.changer_lecteur(
        [](const std::string&) -> std::optional<std::string> { return R"({"commun": "nouveau"})"; });
    // Released only after the reader has been replaced, so the old read ends late. Its "ancien"
    // table must be dropped, and the lookup after the join must read again and find "nouveau".
    reprendre.set_value();
    lent.join();
    EXPECT_EQ(catalogue.t("commun"), "nouveau");
}

TEST_F(CatalogueTest, UnCodeQuiNEstPasUnNomDeLangueNeLitAucunFichier)
{
    const auto dehors = dossier_ / "dehors";
    std::filesystem::create_directories(dehors);
    // Placed one level above the catalogue's folder, where "../secret" would lead if the code were
    // simply joined to the path.
    std::ofstream(dossier_ / "secret.json") << R"({"cle": "secret"})";
    Catalogue catalogue(Catalogue::depuis_dossier(dehors));
    for (const auto* code : {"../secret", "", "fr/../../secret", "/etc/passwd"})
        EXPECT_TRUE(catalogue.charger(code)->empty()) << code;
}

TEST_F(CatalogueTest, DefinirLangueNAccepteQueLesTroisLanguesEtRendLaLangueEnVigueur)
{
    EXPECT_EQ(catalogue_.langue_courante(), "en");
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"fr", "fr"}, {"es", "es"}, {"en", "en"}, {"de", "en"}, {"", "en"}, {"FR", "en"}, {"fr_FR", "en"}, {"f", "en"}};
    for (const auto& [demande, attendu] : cas) {
        // Starting from "es" each time shows that a refused code moves the language to "en" and
        // does not leave the previous one in place.
        catalogue_.definir_langue("es");
        EXPECT_EQ(catalogue_.definir_langue(demande), attendu) << demande;
        EXPECT_EQ(catalogue_.langue_courante(), attendu) << demande;
    }
}

TEST_F(CatalogueTest, PrevientChaqueEcouteurDansLOrdreMemeSansChangement)
{
    std::vector<std::string> appels;
    catalogue_.sur_changement([&appels](const std::string& code) { appels.push_back("1:" + code); });
    catalogue_.sur_changement([](const std::string&) { throw std::runtime_error("broken window"); });
    catalogue_.sur_changement(EcouteurLangue{});
    catalogue_.sur_changement([&appels](const std::string& code) { appels.push_back("2:" + code); });

    catalogue_.definir_langue("fr");
    catalogue_.definir_langue("fr");
    catalogue_.definir_langue("de");
    // Three calls give three rounds: the repeated "fr" is announced again, and "de" is announced
    // as the "en" it became. The throwing listener and the empty one stop neither the round nor
    // the listener after them.
    EXPECT_EQ(appels, (std::vector<std::string>{"1:fr", "2:fr", "1:fr", "2:fr", "1:en", "2:en"}));
}

TEST_F(CatalogueTest, UnEcouteurTraduitDansLaNouvelleLangueEtPeutEnInscrireUnAutre)
{
    std::vector<std::string> vus;
    int compteur = 0;
    catalogue_.sur_changement([&](const std::string&) {
        vus.push_back(catalogue_.t("commun"));
        // Registers the extra listener during the first round only, while the catalogue is going
        // through its listeners.
        if (vus.size() == 1)
            catalogue_.sur_changement([&compteur](const std::string&) { ++compteur; });
    });
    // A listener keeps its own state from one call to the next.
    catalogue_.sur_changement([n = 0, &compteur](const std::string&) mutable { compteur += 10 * ++n; });
    catalogue_.definir_langue("fr");
    catalogue_.definir_langue("es");
    EXPECT_EQ(vus, (std::vector<std::string>{"commun", "común"}));
    // The first change adds 10 and the second adds 20. The extra listener adds 1 in the second
    // round only, because it was registered during the first and must not join it.
    EXPECT_EQ(compteur, 10 + 20 + 1);
}

TEST_F(CatalogueTest, TraduitDepuisPlusieursFilsPendantQueLaLangueChange)
{
    std::atomic<bool> fin = false;
    std::atomic<int> faux = 0;
    std::vector<std::thread> fils;
    for (int i = 0; i < 4; ++i) {
        fils.emplace_back([&] {
            while (!fin) {
                const auto texte = catalogue_.t("rappel", {{"texte", "a"}, {"quand", "b"}});
                // Spanish has no "rappel", so it gives the English text; these two results are
                // therefore the only valid ones, and anything else is a mixed or broken read.
                if (texte != "a at b" && texte != "a à b")
                    ++faux;
            }
        });
    }
    for (int i = 0; i < 2000; ++i)
        catalogue_.definir_langue(i % 2 ? "fr" : "es");
    // The threads loop until this is set, so it must come before the joins, and faux is final only
    // after them.
    fin = true;
    for (auto& fil : fils)
        fil.join();
    EXPECT_EQ(faux, 0);
}

} // namespace
} // namespace zeltra
