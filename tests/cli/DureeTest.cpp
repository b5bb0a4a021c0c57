/*
 * Checks how the command line reads a delay and how it prints text on a terminal. lire_duree turns
 * a loose text into seconds, and echeance_dans adds that to a start and refuses a due time past
 * the year 9999. The TexteConsole tests cover cutting and padding by characters, and the escaping
 * of control characters. Most cases sit in tables of input and expected result, so a new one is a
 * new row.
 */
#include "cli/Duree.h"
#include "cli/TexteConsole.h"
#include "core/errors/ValeurInvalide.h"
#include "core/texte/TexteUtf8.h"
#include "i18n/Traduction.h"

#include <gtest/gtest.h>

using namespace zeltra;
using namespace std::chrono;

TEST(Duree, EndingChoosesTheUnitAndEveryDigitCounts)
{
    // The digits are joined whatever stands between them, and the end of the text gives the unit,
    // minutes by default. "1h30" therefore reads as 130 with no unit at its end, or 130 minutes,
    // not an hour and a half. No digit at all gives zero.
    const std::pair<const char*, seconds> cas[] = {
        {"2m", minutes{2}},     {"90s", seconds{90}},    {"1h", hours{1}},       {"10", minutes{10}},
        {"2 heures", hours{2}}, {"5 mins", minutes{5}},  {"30sec", seconds{30}}, {" 3 HEURE ", hours{3}},
        {"", seconds{0}},       {"bientôt", seconds{0}}, {"1h30", minutes{130}}, {"45 minutes", minutes{45}},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(lire_duree(texte), attendu) << texte;
}

TEST(Duree, DueTimeMustStayWithinFourDigitYears)
{
    // The refusal is recognised below by its French wording, so the language has to be set first.
    definir_langue("fr");
    const auto depart = *depuis_iso("2025-01-15T13:00:00Z");
    // The first instant that needs five digits for the year. It is itself refused as a due time,
    // even when the delay is "0".
    const auto an_10000 = sys_days{year{10000} / January / 1};
    // The last whole second before the year 10000, counted from the start.
    const auto dernier = duration_cast<seconds>(an_10000 - depart).count() - 1;
    struct Cas {
        Instant depart;
        std::string texte;
        std::optional<std::string> attendu; // nothing: refused
    };
    // The rows go from ordinary to extreme: the last accepted second and the one after it, numbers
    // of 40 digits, then products that overflow. 200000000000000000 without a unit is minutes, or
    // 1.2e19 seconds, while a signed 64-bit integer stops near 9.2e18.
    const Cas cas[] = {
        {depart, "2m", "2025-01-15T13:02:00Z"},
        {depart, std::to_string(dernier) + "s", "9999-12-31T23:59:59Z"},
        {depart, std::to_string(dernier + 1) + "s", std::nullopt},
        {depart, "99999999999h", std::nullopt},
        {depart, std::string(40, '9'), std::nullopt},
        {depart, std::string(40, '9') + "s", std::nullopt},
        // The digits fit a 64-bit integer, the seconds they make do not.
        {depart, "9000000000000000h", std::nullopt},
        {depart, "200000000000000000", std::nullopt},
        {an_10000 - seconds{1}, "0", "9999-12-31T23:59:59Z"},
        {an_10000 - seconds{1}, "1s", std::nullopt},
        {an_10000, "0", std::nullopt},
    };
    for (const auto& c : cas) {
        if (c.attendu) {
            EXPECT_EQ(iso(echeance_dans(c.texte, c.depart)), *c.attendu) << c.texte;
        } else {
            try {
                const auto echeance = echeance_dans(c.texte, c.depart);
                // Reached when no exception came; without it an accepted delay would pass
                // unnoticed.
                ADD_FAILURE() << c.texte << " accepted: " << iso(echeance);
            } catch (const ValeurInvalide& e) {
                EXPECT_NE(std::string{e.what()}.find("délai trop long"), std::string::npos) << e.what();
            }
        }
    }
}

TEST(TexteConsole, CountsCharactersNotBytes)
{
    EXPECT_EQ(utf8::premiers_caracteres("été à Noël", 5), "été à");
    EXPECT_EQ(utf8::premiers_caracteres("court", 60), "court");
    // "été" takes 5 bytes but 3 characters, so two spaces are still added. A text wider than the
    // column is returned whole, not cut.
    EXPECT_EQ(aligne_a_gauche("été", 5), "été  ");
    EXPECT_EQ(aligne_a_gauche("trop long", 4), "trop long");
}

TEST(TexteConsole, ControlsShowAsEscapesAndOtherTextStays)
{
    const std::pair<std::string, std::string> cas[] = {
        {"Réunion à l'été 🌞 — 東京", "Réunion à l'été 🌞 — 東京"},
        {"\x1b[2J\x1b]0;titre\x07", "\\x1b[2J\\x1b]0;titre\\x07"},
        {"un\tdeux\ntrois\r", "un\\x09deux\\x0atrois\\x0d"},
        {std::string{"nul\0fin", 7}, "nul\\x00fin"},
        {"suppr\x7f", "suppr\\x7f"},
        {"\xc2\x9b"
         "31m\xc2\x85\xc2\x80\xc2\x9f",
         "\\u009b31m\\u0085\\u0080\\u009f"},
        // U+00A0 and U+00A9 share the C1 controls' first byte but are text.
        {"\xc2\xa0\xc2\xa9", "\xc2\xa0\xc2\xa9"},
        // A lone byte 0x9b is a control to an 8-bit terminal.
        {"a\x9b"
         "b\xff",
         "a\xef\xbf\xbd"
         "b\xef\xbf\xbd"},
        {"\\x1b", "\\x1b"},
        {"", ""},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(affichable(texte), attendu) << texte;
}
