/*
 * Holds Positions to its JSON format: a list of four numbers under a note's name, plus a
 * "_mise_en_page" object of layout marks. The tests point a Positions at a path in the fixture's
 * temporary folder, often after writing raw text there, then check its answers and the text on
 * disk. A second Positions on the same path shows what a restart would find, since the first could
 * answer from memory.
 */
#include "ui/positions/Positions.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace zeltra;
namespace fs = std::filesystem;

namespace
{

class PositionsTest : public ::testing::Test
{
protected:
    // Must stay declared before chemin, whose initializer uses it: members are initialized in
    // declaration order.
    test::RepertoireTemporaire dossier;
    fs::path chemin = dossier / "etat" / "positions.json";

    void ecrire(const std::string& contenu)
    {
        fs::create_directories(chemin.parent_path());
        // The unnamed stream closes at the end of the statement, so the content is on disk before
        // a Positions reads it.
        std::ofstream(chemin, std::ios::binary) << contenu;
    }
    std::string lire() const { return test::lire_fichier(chemin); }
};

} // namespace

TEST_F(PositionsTest, NoFileGivesNothingThenSaveCreatesFolderAndFile)
{
    Positions p{chemin};
    EXPECT_EQ(p.get("principal"), std::nullopt);
    EXPECT_FALSE(p.marque("principal"));

    p.set("principal", 1550, 60, 330, 470);
    EXPECT_EQ(lire(), R"({"principal": [1550, 60, 330, 470], "_mise_en_page": {"principal": 2}})");
    EXPECT_FALSE(fs::exists(dossier / "etat" / "positions.tmp"));

    Positions relu{chemin};
    EXPECT_EQ(relu.get("principal"), (Emplacement{1550, 60, 330, 470}));
    EXPECT_TRUE(relu.marque("principal"));
}

TEST_F(PositionsTest, FileWithoutMarksIsReadAndMarkedAtNextSave)
{
    ecrire(R"({"principal": [10, 20, 260, 200]})");
    Positions p{chemin};
    EXPECT_EQ(p.get("principal"), (Emplacement{10, 20, 260, 200}));
    EXPECT_FALSE(p.marque("principal"));
    p.set("principal", 10, 20, 330, 470);
    EXPECT_TRUE(Positions{chemin}.marque("principal"));
}

TEST_F(PositionsTest, ReadsMarksFractionsAndShortEntries)
{
    ecrire(
        R"({"principal": [12.7, -3.9, 300, 400], "court": [1, 2, 3], "_mise_en_page": {"principal": 3, "court": 1}})");
    Positions p{chemin};
    // Fractions are cut toward zero: 12.7 gives 12 and -3.9 gives -3, where rounding down would
    // give -4. A mark of 3 counts as current, a mark of 1 does not.
    EXPECT_EQ(p.get("principal"), (Emplacement{12, -3, 300, 400}));
    EXPECT_TRUE(p.marque("principal"));
    EXPECT_EQ(p.get("court"), std::nullopt);
    EXPECT_FALSE(p.marque("court"));
    EXPECT_FALSE(p.marque("inconnue"));

    ecrire(R"({"principal": [1, 2, 3, 4], "_mise_en_page": null})");
    EXPECT_EQ(Positions{chemin}.get("principal"), (Emplacement{1, 2, 3, 4}));
    EXPECT_FALSE(Positions{chemin}.marque("principal"));
}

TEST_F(PositionsTest, AnythingMalformedStartsEmptyAndIsReplacedWhole)
{
    // One bad member empties the whole store: "autre" is well formed in the fourth text, yet it is
    // lost with its neighbour.
    for (const char* contenu : {"{pas du json", "[1, 2, 3, 4]", R"({"principal": 5})",
                                R"({"autre": [1, 2, 3, 4], "principal": [1, "x", 3, 4]})",
                                R"({"principal": [1, 2, 3, 4], "_mise_en_page": [2]})",
                                R"({"principal": [1, null, 3, 4]})", R"({"principal": [1e30, 2, 3, 4]})", ""}) {
        SCOPED_TRACE(contenu);
        ecrire(contenu);
        Positions p{chemin};
        EXPECT_EQ(p.get("principal"), std::nullopt);
        EXPECT_EQ(p.get("autre"), std::nullopt);
        EXPECT_FALSE(p.marque("principal"));
    }
    Positions p{chemin};
    p.set("principal", 5, 6, 300, 300);
    EXPECT_EQ(lire(), R"({"principal": [5, 6, 300, 300], "_mise_en_page": {"principal": 2}})");
}

TEST_F(PositionsTest, OtherNotesAreWrittenBackAsFoundWithNonAsciiEscaped)
{
    ecrire(R"({"zeta": [1, 2, 3, 4], "café": [5, 6, 7, 8], "_mise_en_page": {"zeta": 1}})");
    Positions p{chemin};
    p.set("principal", 100, 200, 330, 470);
    // Unknown notes keep their order and their old mark; the new note goes after them, and the
    // marks stay last.
    EXPECT_EQ(lire(), R"({"zeta": [1, 2, 3, 4], "caf\u00e9": [5, 6, 7, 8], "principal": [100, 200, 330, 470], )"
                      R"("_mise_en_page": {"zeta": 1, "principal": 2}})");
    p.set("principal", 0, 0, 260, 240);
    EXPECT_EQ(Positions{chemin}.get("café"), (Emplacement{5, 6, 7, 8}));
    EXPECT_EQ(Positions{chemin}.get("principal"), (Emplacement{0, 0, 260, 240}));
}

TEST_F(PositionsTest, WriteFailureReachesCallerButMemoryHoldsTheValues)
{
    fs::create_directories(chemin); // a folder where the file should be
    Positions p{chemin};
    EXPECT_THROW(p.set("principal", 1, 2, 300, 300), fs::filesystem_error);
    // The new values must outlive the exception, so the running application still knows where the
    // note is.
    EXPECT_EQ(p.get("principal"), (Emplacement{1, 2, 300, 300}));
    EXPECT_TRUE(p.marque("principal"));
}
