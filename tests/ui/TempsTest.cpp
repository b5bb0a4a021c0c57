/*
 * Checks how a moment is worded for the reader and how a typed clock time becomes a moment. Both
 * functions are given a fixed "now", so the results do not depend on the day the tests run. Zone
 * and language are state of the whole process: the fixture sets UTC before each test, and a test
 * that needs something else changes it before its calls. Typed times are local while expected
 * moments are in UTC, so at two hours ahead "14:30" is expected as 12:30Z.
 */
#include "i18n/Traduction.h"
#include "support/Environnement.h"
#include "ui/temps/LireHeure.h"
#include "ui/temps/QuandLisible.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace zeltra;

namespace
{

// Pins the process's time zone (POSIX rules, no zone database needed) and
// the language for one test.
class Fuseau : public ::testing::Test
{
protected:
    // POSIX offsets are what is added to local time to reach UTC, so a zone east of Greenwich has
    // a minus sign.
    void fuseau(const char* regle) { test::fixer_fuseau(regle); }
    void SetUp() override
    {
        // Saved before the test body can change it; TearDown puts it back even when an assertion
        // ends the test early.
        precedent_ = langue_courante();
        fuseau("UTC0");
    }
    void TearDown() override
    {
        test::retirer_variable("TZ");
        ::tzset();
        definir_langue(precedent_);
    }

private:
    std::string precedent_;
};

Instant utc(const char* texte)
{
    // The text must be one that depuis_iso can parse, as the result is dereferenced directly.
    return *depuis_iso(texte);
}

} // namespace

TEST_F(Fuseau, QuandLisibleNamesTodayTomorrowOrTheDate)
{
    definir_langue("fr");
    const auto maintenant = utc("2025-03-09T10:00:00Z");
    struct Cas {
        std::optional<Instant> moment;
        std::string attendu;
    };
    // Days are told apart by calendar date, not by hours elapsed: midnight already past is still
    // today, while 23:59 the evening before is written as a date. The year is not shown, even for
    // 2026.
    const Cas cas[] = {
        {std::nullopt, "sans date"},
        {utc("2025-03-09T18:45:00Z"), "aujourd'hui à 18:45"},
        {utc("2025-03-09T00:00:00Z"), "aujourd'hui à 00:00"},
        {utc("2025-03-10T09:05:00Z"), "demain à 09:05"},
        {utc("2025-03-08T23:59:00Z"), "le 8 mars à 23:59"},
        {utc("2025-03-12T07:00:00Z"), "le 12 mars à 07:00"},
        {utc("2025-04-01T09:05:00Z"), "le 1 avril à 09:05"},
        {utc("2026-01-01T12:00:00Z"), "le 1 janvier à 12:00"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(quand_lisible(c.moment, maintenant), c.attendu);
}

TEST_F(Fuseau, QuandLisibleCountsLocalDaysAndTakesMonthsFromTheMessages)
{
    fuseau("EET-2"); // two hours ahead of UTC, all year
    definir_langue("en");
    // Each moment below falls on another day once local: 23:30Z on the 9th is 01:30 on the 10th,
    // and 22:30Z on the 8th is 00:30 on the 9th.
    const auto maintenant = utc("2025-06-09T12:00:00Z"); // 14:00 local
    EXPECT_EQ(quand_lisible(utc("2025-06-09T23:30:00Z"), maintenant), "tomorrow at 01:30");
    EXPECT_EQ(quand_lisible(utc("2025-06-08T22:30:00Z"), maintenant), "today at 00:30");
    EXPECT_EQ(quand_lisible(utc("2025-06-08T21:59:00Z"), maintenant), "June 8 at 23:59");
    definir_langue("es");
    // Looks only for the month's name under its message key, counted from 1, so the Spanish
    // wording can change freely.
    EXPECT_NE(quand_lisible(utc("2025-06-20T08:00:00Z"), maintenant).find(t("mois.6")), std::string::npos);
}

TEST_F(Fuseau, LireHeureAcceptsTheUsualSpellings)
{
    fuseau("EET-2");
    const auto maintenant = utc("2025-06-09T06:00:00Z"); // 08:00 local
    struct Cas {
        const char* texte;
        std::optional<const char*> attendu; // UTC
    };
    // A time not later than the current minute moves to the next day. "0:00" is therefore local
    // midnight starting 10 June, which is still 22:00Z on the 9th. The whole text has to be a
    // clock time: "at 2pm" passes, "call at 2pm" does not.
    const Cas cas[] = {
        {"14:30", "2025-06-09T12:30:00Z"},
        {"14h30", "2025-06-09T12:30:00Z"},
        {"14.30", "2025-06-09T12:30:00Z"},
        {"1430", "2025-06-09T12:30:00Z"},
        {"  14H30 \t", "2025-06-09T12:30:00Z"},
        {"14", "2025-06-09T12:00:00Z"},
        {"14h", "2025-06-09T12:00:00Z"},
        {"9:5", "2025-06-09T07:05:00Z"},
        {"0930", "2025-06-09T07:30:00Z"},
        {"14:30:99", "2025-06-09T12:30:00Z"}, // parts after the second are ignored
        {"08:00", "2025-06-10T06:00:00Z"},    // the current minute: tomorrow
        {"07:59", "2025-06-10T05:59:00Z"},    // earlier today: tomorrow
        {"0:00", "2025-06-09T22:00:00Z"},
        {"930", std::nullopt},
        {"25", std::nullopt},
        {"12:60", std::nullopt},
        // The forms of a clock time the entry's sentences accept.
        {"2pm", "2025-06-09T12:00:00Z"},
        {"2 PM", "2025-06-09T12:00:00Z"},
        {"at 2:15pm", "2025-06-09T12:15:00Z"},
        {"at 2pm", "2025-06-09T12:00:00Z"},
        {"à 15h", "2025-06-09T13:00:00Z"},
        {"a las 9", "2025-06-09T07:00:00Z"},
        {"half past 10", "2025-06-09T08:30:00Z"},
        {"quarter to 11", "2025-06-09T08:45:00Z"},
        {"noon", "2025-06-09T10:00:00Z"},
        {"minuit", "2025-06-09T22:00:00Z"},
        {"12am", "2025-06-09T22:00:00Z"},
        {"7am", "2025-06-10T05:00:00Z"}, // earlier today: tomorrow
        {"call at 2pm", std::nullopt},
        {"2pm tomorrow", std::nullopt},
        {"tomorrow", std::nullopt},
        {"in 5 minutes", std::nullopt},
        {"25pm", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {":30", std::nullopt},
        {"-1:00", std::nullopt},
        {"1a:00", std::nullopt},
        {"99999999999:00", std::nullopt},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        const auto lu = lire_heure(c.texte, maintenant);
        if (c.attendu)
            EXPECT_EQ(iso(lu), std::optional<std::string>(*c.attendu));
        else
            EXPECT_EQ(lu, std::nullopt);
    }
}

TEST_F(Fuseau, LireHeureKeepsTheWallClockAcrossASummerTimeChange)
{
    if (test::SOUS_WINDOWS)
        GTEST_SKIP() << "Windows's C library takes no change date from TZ (wine's has its own)";
    // Summer time runs from the last Sunday of March, here the 30th, to the last Sunday of
    // October.
    fuseau("CET-1CEST,M3.5.0,M10.5.0/3");
    // 23:00 local on 29 March, winter time; the clocks go forward in the night.
    const auto maintenant = utc("2025-03-29T22:00:00Z");
    // 09:00 has passed, so the next day's is meant, at 07:00Z in summer time. Adding 24 hours to
    // 09:00 on the 29th (08:00Z) would give 10:00 local instead.
    EXPECT_EQ(iso(lire_heure("09:00", maintenant)), std::optional<std::string>("2025-03-30T07:00:00Z"));
}
