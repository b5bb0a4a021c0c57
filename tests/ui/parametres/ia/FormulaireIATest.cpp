// The AI form without widgets: working copies per kind, the backups and their
// order, the composed section, and what a damaged "ai" section opens as.
#include "ui/parametres/ia/FormulaireIA.h"
#include "i18n/Traduction.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using json = nlohmann::ordered_json;
using zeltra::FormulaireIA;

class FormulaireIATest : public ::testing::Test
{
protected:
    FormulaireIATest() { zeltra::definir_langue("en"); }
};

TEST_F(FormulaireIATest, SwitchingKindsKeepsEachKindsModelWithoutSaving)
{
    FormulaireIA f(json{{"provider", "openai"}});
    f.memoriser("gpt-mine", "ignored");
    f.selectionner("anthropic");
    EXPECT_EQ(f.modele(), "");
    f.memoriser("claude-mine", "");
    f.selectionner("openai");
    EXPECT_EQ(f.modele(), "gpt-mine");
    EXPECT_EQ(f.base_url(), "") << "openai keeps no address";
    f.memoriser("  gpt-mine  ", "");
    f.selectionner("anthropic");
    EXPECT_EQ(f.modele(), "claude-mine");
    const auto section = f.section();
    EXPECT_EQ(section["openai"], json({{"model", "gpt-mine"}}));
    EXPECT_EQ(section["model"], "claude-mine");
}

TEST_F(FormulaireIATest, NoneDisablesEveryBackupAndSavesAnEmptyFallback)
{
    FormulaireIA f(json{{"provider", "openai"}, {"fallback", {"anthropic", "local"}}});
    EXPECT_TRUE(f.coche("anthropic"));
    f.memoriser("gpt-4o", "");
    f.selectionner("none");
    for (const char* genre : {"openai", "anthropic", "local", "custom"}) {
        EXPECT_FALSE(f.secours_permis(genre)) << genre;
        EXPECT_FALSE(f.coche(genre)) << genre;
        f.cocher(genre, true);
        EXPECT_FALSE(f.coche(genre)) << genre;
    }
    EXPECT_EQ(f.ligne_ordre(), "");
    const auto section = f.section();
    EXPECT_EQ(section["provider"], "none");
    EXPECT_EQ(section["fallback"], json::array());
    EXPECT_EQ(section["model"], "");
    EXPECT_EQ(section["base_url"], "");
    EXPECT_EQ(section["openai"], json({{"model", "gpt-4o"}})) << "a kind's own settings stay";
}

TEST_F(FormulaireIATest, SavedBackupsComeFirstThenNewlyTickedOnesInBoxOrder)
{
    FormulaireIA f(json{{"provider", "local"}, {"fallback", {"custom", "anthropic", "local"}}});
    EXPECT_FALSE(f.coche("local")) << "a kind cannot back itself up";
    f.cocher("custom", false);
    f.cocher("openai", true);
    f.cocher("custom", true);
    EXPECT_EQ(f.secours(), (std::vector<std::string>{"custom", "anthropic", "openai"}));
    f.cocher("custom", false);
    EXPECT_EQ(f.ligne_ordre(), "Order: Local AI → Anthropic → OpenAI");
    EXPECT_EQ(f.section()["fallback"], json({"anthropic", "openai"}));
}

TEST_F(FormulaireIATest, TheSectionHoldsFlatAndChainedShapesAndDropsEmptyMembers)
{
    FormulaireIA f(json{{"provider", "custom"},
                        {"model", "flat-model"},
                        {"base_url", "http://flat/v1"},
                        {"custom", {{"model", "own-model"}, {"timeout", 0}, {"note", "kept"}}},
                        {"openai", {{"model", ""}, {"base_url", ""}}}});
    EXPECT_EQ(f.modele(), "own-model") << "the kind's own member wins over the flat one";
    EXPECT_EQ(f.base_url(), "http://flat/v1");
    f.memoriser(" own-model ", " http://flat/v1/ ");
    const auto section = f.section();
    EXPECT_EQ(section, json({{"provider", "custom"},
                             {"fallback", json::array()},
                             {"model", "own-model"},
                             {"base_url", "http://flat/v1/"},
                             {"custom", {{"model", "own-model"}, {"note", "kept"}, {"base_url", "http://flat/v1/"}}}}));
}

TEST_F(FormulaireIATest, ADamagedSectionOpensWithSaneValuesAndComposesACleanOne)
{
    const std::string enorme(10u << 20, 'm');
    const struct {
        const char* nom;
        json ai;
        std::string principal;
        std::string modele;
        std::vector<std::string> ordre;
    } cas[] = {
        {"not an object", json(5), "none", "", {}},
        {"array", json::array({1, 2}), "none", "", {}},
        {"unknown kind", json{{"provider", "gemini"}, {"model", "x"}}, "none", "", {}},
        {"provider not text", json{{"provider", {{"a", 1}}}}, "none", "", {}},
        {"huge model", json{{"provider", "openai"}, {"model", enorme}}, "openai", "", {}},
        {"huge own model", json{{"provider", "openai"}, {"openai", {{"model", enorme}}}}, "openai", "", {}},
        {"wrong types",
         json{{"provider", "local"}, {"model", 12}, {"base_url", true}, {"local", "text"}},
         "local",
         "",
         {}},
        {"own model not text",
         json{{"provider", "anthropic"}, {"anthropic", {{"model", {1, 2}}}}},
         "anthropic",
         "",
         {}},
        {"fallback not a list", json{{"provider", "openai"}, {"fallback", "anthropic"}}, "openai", "", {}},
        {"fallback odd entries",
         json{{"provider", "openai"}, {"fallback", {"none", 3, "gemini", "local", "local", nullptr, "custom"}}},
         "openai",
         "",
         {"local", "custom"}},
    };
    for (const auto& c : cas) {
        FormulaireIA f(c.ai);
        EXPECT_EQ(f.principal(), c.principal) << c.nom;
        EXPECT_EQ(f.modele(), c.modele) << c.nom;
        EXPECT_EQ(f.ordre_repli(), c.ordre) << c.nom;
        const auto section = f.section();
        EXPECT_EQ(section["provider"], c.principal) << c.nom;
        EXPECT_TRUE(section["model"].is_string()) << c.nom;
        EXPECT_TRUE(section["base_url"].is_string()) << c.nom;
        EXPECT_TRUE(section["fallback"].is_array()) << c.nom;
        EXPECT_LT(section.dump().size(), 4096u) << c.nom;
    }
}

} // namespace
