#include "cli/Duree.h"
#include "cli/TexteConsole.h"
#include "core/texte/TexteUtf8.h"

#include <gtest/gtest.h>

using namespace zeltra;
using namespace std::chrono;

TEST(Duree, EndingChoosesTheUnitAndEveryDigitCounts)
{
    const std::pair<const char*, seconds> cas[] = {
        {"2m", minutes{2}},     {"90s", seconds{90}},    {"1h", hours{1}},       {"10", minutes{10}},
        {"2 heures", hours{2}}, {"5 mins", minutes{5}},  {"30sec", seconds{30}}, {" 3 HEURE ", hours{3}},
        {"", seconds{0}},       {"bientôt", seconds{0}}, {"1h30", minutes{130}}, {"45 minutes", minutes{45}},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(lire_duree(texte), attendu) << texte;
    // Absurd lengths stop at a hundred years instead of overflowing.
    EXPECT_EQ(lire_duree("99999999999999999999999h"), seconds{100LL * 366 * 24 * 3600});
}

TEST(TexteConsole, CountsCharactersNotBytes)
{
    EXPECT_EQ(utf8::premiers_caracteres("été à Noël", 5), "été à");
    EXPECT_EQ(utf8::premiers_caracteres("court", 60), "court");
    EXPECT_EQ(aligne_a_gauche("été", 5), "été  ");
    EXPECT_EQ(aligne_a_gauche("trop long", 4), "trop long");
}
