/*
 * Runs placement_initial over a table of remembered rectangles, layout marks and screen sizes, and
 * compares the rectangle it returns with the expected one.
 */
#include "ui/note/Placement.h"

#include <gtest/gtest.h>

using namespace zeltra;

TEST(Placement, WhereTheNoteReopens)
{
    const Taille defaut{330, 470};
    struct Cas {
        const char* nom;
        std::optional<Emplacement> memorise;
        bool marque;
        Taille ecran;
        Emplacement attendu;
    };
    // Where the numbers come from: 1920 - 330 - 40 gives x 1550 on a first start, and 1280 - 330
    // gives x 950 once the screen has shrunk. An undersized note is first grown to 260 x 240, then
    // pushed back on screen: 1920 - 260 = 1660.
    const Cas cas[] = {
        {"first start: top-right corner", std::nullopt, false, {1920, 1080}, {1550, 60, 330, 470}},
        {"tiny screen: at least 20 from the left, then kept on it", std::nullopt, false, {300, 400}, {0, 0, 330, 470}},
        {"remembered, current layout", Emplacement{100, 80, 280, 300}, true, {1920, 1080}, {100, 80, 280, 300}},
        {"older layout enlarged once", Emplacement{100, 80, 260, 200}, false, {1920, 1080}, {100, 80, 330, 470}},
        {"older layout keeps a larger size", Emplacement{10, 10, 500, 600}, false, {1920, 1080}, {10, 10, 500, 600}},
        {"screen became smaller", Emplacement{1800, 1000, 330, 470}, true, {1280, 800}, {950, 330, 330, 470}},
        {"negative coordinates", Emplacement{-50, -10, 300, 300}, true, {1920, 1080}, {0, 0, 300, 300}},
        {"larger than the screen", Emplacement{40, 40, 2000, 1500}, true, {1280, 800}, {0, 0, 2000, 1500}},
        {"below the smallest size", Emplacement{1900, 1070, 100, 50}, true, {1920, 1080}, {1660, 840, 260, 240}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(placement_initial(c.memorise, c.marque, defaut, c.ecran), c.attendu);
    }
}
