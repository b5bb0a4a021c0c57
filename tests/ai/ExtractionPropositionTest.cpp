/*
 * Checks both ends of an exchange with a model: the raw reply that extraire_proposition turns into
 * a reminder proposal, and the prompt that consigne builds for a given instant. The replies run
 * through one table of text and expected result. The prompt depends on the time zone of the
 * process, so its test sets TZ to fixed zones and restores the former state at the end.
 */
#include "ai/ExtractionProposition.h"
#include "ai/Consigne.h"
#include "support/Environnement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <string>

using namespace zeltra;

namespace
{

struct Cas {
    const char* reponse;
    // Absent means that the whole reply is refused, which differs from a proposal that merely has
    // no due_at.
    std::optional<PropositionRappel> attendu;
};

} // namespace

TEST(ExtractionProposition, ToleratesWhatModelsWriteAroundTheObject)
{
    // Expected three times: from a bare object, from a fenced block and from an object inside a
    // sentence. The last two leave out title and severity, which become empty and normal, and the
    // third also has blanks trimmed from its body.
    const PropositionRappel appeler{"Appeler Pierre", "", "2026-09-08T14:00:00+02:00", "normal"};
    const Cas cas[] = {
        {R"({"body": "Appeler Pierre", "title": "", "due_at": "2026-09-08T14:00:00+02:00", "severity": "normal"})",
         appeler},
        {"```json\n{\"body\": \"Appeler Pierre\", \"due_at\": \"2026-09-08T14:00:00+02:00\"}\n```", appeler},
        {"Voici le rappel : {\"body\": \"  Appeler Pierre \", \"due_at\": \"2026-09-08T14:00:00+02:00\"} !", appeler},
        // Two objects, a reversed pair of braces, no object, broken JSON, a list.
        {R"({"body": "a"} {"body": "b"})", std::nullopt},
        {"} rien {", std::nullopt},
        {"pas de JSON", std::nullopt},
        {R"({"body": "a",})", std::nullopt},
        // A body blank, null, missing; a number kept as written.
        {R"({"body": "   "})", std::nullopt},
        {R"({"body": null})", std::nullopt},
        {R"({"title": "x"})", std::nullopt},
        {R"({"body": 42})", PropositionRappel{"42", "", std::nullopt, "normal"}},
        // due_at kept exactly when it reads as ISO 8601, null otherwise.
        {R"({"body": "b", "due_at": "2026-09-08T14:00:00Z"})",
         PropositionRappel{"b", "", "2026-09-08T14:00:00Z", "normal"}},
        {R"({"body": "b", "due_at": "2026-09-08"})", PropositionRappel{"b", "", "2026-09-08", "normal"}},
        {R"({"body": "b", "due_at": "2026-09-08 14:00:30.25-05:30"})",
         PropositionRappel{"b", "", "2026-09-08 14:00:30.25-05:30", "normal"}},
        {R"({"body": "b", "due_at": "demain 14h"})", PropositionRappel{"b", "", std::nullopt, "normal"}},
        {R"({"body": "b", "due_at": "2026-02-30T10:00:00"})", PropositionRappel{"b", "", std::nullopt, "normal"}},
        {R"({"body": "b", "due_at": "2026-09-08T25:00:00"})", PropositionRappel{"b", "", std::nullopt, "normal"}},
        {R"({"body": "b", "due_at": 1757332800})", PropositionRappel{"b", "", std::nullopt, "normal"}},
        {R"({"body": "b", "due_at": ""})", PropositionRappel{"b", "", std::nullopt, "normal"}},
        // Severity exact or normal; title text or empty; other members ignored.
        {R"({"body": "b", "severity": "URGENT"})", PropositionRappel{"b", "", std::nullopt, "normal"}},
        {R"({"body": "b", "severity": "urgent", "title": "T", "extra": [1]})",
         PropositionRappel{"b", "T", std::nullopt, "urgent"}},
        {R"({"body": "b", "title": null, "severity": 3})", PropositionRappel{"b", "", std::nullopt, "normal"}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(extraire_proposition(c.reponse), c.attendu) << c.reponse;
}

namespace
{

// The zone's name as the C library gives it: wine's keeps only two of its letters.
std::string nom_de_zone(const std::string& nom)
{
    // The result is inserted into a regular expression, so the Windows branch accepts a run of
    // capitals where the other branch wants the exact name.
    return zeltra::test::SOUS_WINDOWS ? "[A-Z]+" : nom;
}

} // namespace

TEST(Consigne, FilledWithTheLocalDayTimeZoneAndOffset)
{
    const char* ancien = std::getenv("TZ");
    // Copied before TZ changes, since the pointer from getenv may no longer be valid afterwards.
    // Later the pointer is only compared with null, to tell an unset variable from an empty one.
    const std::string sauve = ancien != nullptr ? ancien : "";
    // 09:05 on Tuesday 8 September 2026 at +05:30.
    zeltra::test::fixer_fuseau("IST-5:30");
    // POSIX counts TZ offsets westwards, so IST-5:30 lies east of UTC: 03:35Z plus 5 h 30 gives
    // 09:05.
    const auto moment = depuis_iso("2026-09-08T03:35:00Z").value();
    const std::string texte = consigne(moment);
    EXPECT_TRUE(
        std::regex_search(texte, std::regex(R"(Nous sommes mardi 08/09/2026 09:05 \(fuseau de l'utilisateur : )" +
                                            nom_de_zone("IST") + R"(, décalage \+05:30\)\.)")))
        << texte;
    EXPECT_NE(texte.find("par exemple \"2026-09-08T14:00:00+05:30\". Les heures"), std::string::npos);
    EXPECT_NE(texte.find("{\"body\": \"...\", \"title\": \"\", \"due_at\": \"...\", \"severity\": \"...\"}"),
              std::string::npos);
    EXPECT_TRUE(texte.starts_with("Tu extrais un rappel d'une phrase (français, anglais ou espagnol).\n\n"));
    EXPECT_TRUE(texte.ends_with("  sinon \"normal\"."));
    // A line added to or removed from the prompt fails here even when the searched fragments are
    // intact.
    EXPECT_EQ(std::count(texte.begin(), texte.end(), '\n'), 13);

    // A Sunday, west of UTC.
    zeltra::test::fixer_fuseau("EST5");
    // Five hours behind UTC, 15:00Z reads as 10:00 on the same day.
    const std::string dimanche = consigne(depuis_iso("2026-09-13T15:00:00Z").value());
    EXPECT_TRUE(std::regex_search(dimanche, std::regex(R"(dimanche 13/09/2026 10:00 \(fuseau de l'utilisateur : )" +
                                                       nom_de_zone("EST") + R"(, décalage -05:00\))")))
        << dimanche;
    // A TZ that was unset is removed again rather than left empty, and tzset then makes the C
    // library reread it.
    if (ancien != nullptr)
        zeltra::test::definir_variable("TZ", sauve.c_str());
    else
        zeltra::test::retirer_variable("TZ");
    ::tzset();
}
