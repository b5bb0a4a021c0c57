/*
 * Checks the two directions between instants and ISO text: iso writes UTC to the second, and
 * depuis_iso reads several ISO forms or gives nothing. Expected instants are built from calendar
 * parts by a helper, so reading is not tested against itself. The last test joins both directions
 * on the current time.
 */
#include "core/record/Temps.h"

#include <gtest/gtest.h>

using namespace zeltra;
using namespace std::chrono;

namespace
{

Instant utc(int a, unsigned m, unsigned j, int h = 0, int mi = 0, int s = 0)
{
    return Instant{sys_days{year{a} / m / j}} + hours{h} + minutes{mi} + seconds{s};
}

} // namespace

TEST(Temps, IsoDropsFractionsAndWritesUtc)
{
    // The fraction is cut, not rounded: 999 ms after second 7 still gives 07.
    EXPECT_EQ(iso(utc(2025, 3, 14, 9, 5, 7) + milliseconds{999}), "2025-03-14T09:05:07Z");
    EXPECT_EQ(iso(utc(1999, 12, 31, 23, 59, 59)), "1999-12-31T23:59:59Z");
    EXPECT_EQ(iso(std::optional<Instant>{}), std::nullopt);
    // An offset moment is converted, and the fraction is cut.
    EXPECT_EQ(iso(depuis_iso("2025-03-14T10:05:07.999+01:00")), "2025-03-14T09:05:07Z");
}

TEST(Temps, DepuisIsoReadsTheIsoForms)
{
    struct Cas {
        const char* texte;
        Instant attendu;
    };
    // Text without an offset is read as UTC, and missing time parts are zero. An offset is
    // subtracted: 23:30 at -02:30 becomes 02:00 the next day.
    const Cas cas[] = {
        {"2025-03-14T10:00:00+01:00", utc(2025, 3, 14, 9)},
        {"2025-03-14", utc(2025, 3, 14)},
        {"2025-03-14T09:05:07Z", utc(2025, 3, 14, 9, 5, 7)},
        {"2025-03-14 09:05", utc(2025, 3, 14, 9, 5)},
        {"2025-03-14T09", utc(2025, 3, 14, 9)},
        {"2025-03-14T09:05:07.250", utc(2025, 3, 14, 9, 5, 7) + milliseconds{250}},
        {"2025-03-14T23:30:00-02:30", utc(2025, 3, 15, 2, 0)},
        {"20250314T090507Z", utc(2025, 3, 14, 9, 5, 7)},
        {"2024-02-29T00:00:00+00:00", utc(2024, 2, 29)},
    };
    for (const auto& c : cas) {
        const auto lu = depuis_iso(c.texte);
        ASSERT_TRUE(lu.has_value()) << c.texte;
        EXPECT_EQ(*lu, c.attendu) << c.texte;
    }
}

TEST(Temps, DepuisIsoGivesNothingForUnreadableText)
{
    // Impossible dates, hour 24, short fields, trailing text and leading spaces are all refused,
    // with an empty result rather than an exception.
    for (const char* texte :
         {"", "demain", "2025-13-01", "2025-02-30", "2025-03-14T24:00", "2025-03-14T10:61", "2025-03-14T10:00:00+0",
          "2025-03-14T10:00:00 extra", "2025-3-4", "2023-02-29", "2025-03-14T10:00:00+25:00", "   2025-03-14"}) {
        EXPECT_EQ(depuis_iso(texte), std::nullopt) << texte;
    }
    EXPECT_EQ(depuis_iso(std::optional<std::string>{}), std::nullopt);
}

TEST(Temps, IsoTextsRoundTrip)
{
    const auto maintenant = maintenant_utc();
    const auto texte = iso(maintenant);
    EXPECT_EQ(iso(*depuis_iso(texte)), texte);
    // The clock is finer than a second, so the text can only give back the time floored to
    // seconds.
    EXPECT_EQ(*depuis_iso(texte), floor<seconds>(maintenant));
}
