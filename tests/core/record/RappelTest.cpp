/*
 * Checks how a reminder is built, refused, written out and read back. Loose fields go through the
 * Rappel constructor, which trims, fills in defaults and throws ValeurInvalide; from_dict and
 * to_dict carry the same data as JSON. The last test changes fields of a built reminder directly
 * and expects its derived answers to follow. Passing a fixed now keeps the timestamps and
 * visibility repeatable.
 */
#include "core/record/Rappel.h"
#include "core/errors/ValeurInvalide.h"

#include <gtest/gtest.h>

using namespace zeltra;
using namespace std::chrono;

namespace
{

const Instant MAINTENANT = *depuis_iso("2025-01-15T13:00:00Z");

// Starts from an active status, so that hidden_until alone decides whether the reminder is
// visible.
Rappel actif(std::optional<std::string> hidden_until)
{
    ChampsRappel c;
    c.body = "x";
    c.status = "active";
    c.hidden_until = std::move(hidden_until);
    return Rappel{c};
}

} // namespace

TEST(Rappel, ValidationStopsAtTheFirstBrokenRule)
{
    struct Cas {
        ChampsRappel champs;
        const char* message;
    };
    // Starts from fields that are valid, so each row breaks only what its lambda changes.
    const auto avec = [](auto modifier) {
        ChampsRappel c;
        c.body = "Appeler Jean";
        modifier(c);
        return c;
    };
    const Cas cas[] = {
        {avec([](ChampsRappel& c) { c.body = " \n\t \xC2\xA0"; }), "Un rappel doit avoir un texte"},
        {avec([](ChampsRappel& c) { c.body.reset(); }), "Un rappel doit avoir un texte"},
        {avec([](ChampsRappel& c) { c.severity = "URGENT"; }), "Niveau inconnu"},
        {avec([](ChampsRappel& c) {
             // Two faults at once: the level's message must win, which fixes the order of the
             // checks.
             c.severity = "x";
             c.status = "y";
         }),
         "Niveau inconnu"},
        {avec([](ChampsRappel& c) { c.status = "Active"; }), "Statut inconnu"},
        {avec([](ChampsRappel& c) { c.kind = "note"; }), "Nature inconnue"},
    };
    for (const auto& c : cas) {
        try {
            // Construction must throw, so the next line is reached only when a bad value was
            // accepted.
            Rappel{c.champs};
            ADD_FAILURE() << "accepted, expected " << c.message;
        } catch (const ValeurInvalide& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Unknown keys are ignored. A generated id is "loc_" plus 20 hexadecimal digits, 24 characters in
// all, and differs between two identical inputs.
TEST(Rappel, DefaultsAndTrimmedBody)
{
    const auto r = Rappel::from_dict({{"body", "  Appeler Jean \n"}, {"inconnu", 3}}, MAINTENANT);
    EXPECT_EQ(r.body, "Appeler Jean");
    EXPECT_EQ(r.kind, "reminder");
    EXPECT_EQ(r.status, "scheduled");
    EXPECT_EQ(r.severity, "normal");
    EXPECT_EQ(r.source, "local");
    EXPECT_EQ(r.title, "");
    EXPECT_EQ(r.id.size(), 24u);
    EXPECT_TRUE(r.id.starts_with("loc_"));
    EXPECT_EQ(r.id.find_first_not_of("0123456789abcdef", 4), std::string::npos);
    EXPECT_EQ(r.created_at, "2025-01-15T13:00:00Z");
    EXPECT_EQ(r.updated_at, r.created_at);
    EXPECT_NE(Rappel::from_dict({{"body", "a"}}).id, Rappel::from_dict({{"body", "a"}}).id);
}

// Absent values are written as null, keeping the key set stable. The rule is the exception: it
// appears only when set, always last, and a blank one reads back as none.
TEST(Rappel, DictRoundTripKeepsFieldOrderAndNulls)
{
    ChampsRappel c;
    c.body = "Réunion été";
    c.title = "t";
    c.severity = "urgent";
    c.status = "snoozed";
    c.due_at = "2025-01-16T09:00:00Z";
    c.source = "zeltra_core";
    c.remote_id = "42";
    c.remote_version = 7;
    c.id = "zeltra_core:42";
    const Rappel r{c, MAINTENANT};
    const auto d = r.to_dict();
    std::vector<std::string> cles;
    for (const auto& [cle, valeur] : d.items())
        cles.push_back(cle);
    EXPECT_EQ(cles,
              (std::vector<std::string>{"body", "title", "severity", "status", "due_at", "source", "remote_id",
                                        "remote_version", "hidden_until", "kind", "id", "created_at", "updated_at"}));
    EXPECT_TRUE(d["hidden_until"].is_null());
    EXPECT_TRUE(d["remote_version"].is_number_integer());
    EXPECT_EQ(Rappel::from_dict(d), r);

    // A repeating reminder adds its rule after them; an empty rule is none.
    auto repete = r;
    repete.recurrence = "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0";
    const auto avec = repete.to_dict();
    EXPECT_EQ(std::prev(avec.end()).key(), "recurrence");
    EXPECT_EQ(Rappel::from_dict(avec), repete);
    auto vide = avec;
    vide["recurrence"] = "  ";
    EXPECT_FALSE(Rappel::from_dict(vide).repete());
}

// Hiding ends at the very second given, and an unreadable date hides nothing. Only an active
// reminder is visible; a scheduled one is to come unless it is a memo. 14:00 at +01:00 equals
// 13:00 UTC.
TEST(Rappel, DerivedProperties)
{
    EXPECT_TRUE(actif(std::nullopt).visible(MAINTENANT));
    EXPECT_TRUE(actif("2025-01-15T13:00:00Z").visible(MAINTENANT));
    EXPECT_FALSE(actif("2025-01-15T13:00:01Z").visible(MAINTENANT));
    EXPECT_TRUE(actif("illisible").visible(MAINTENANT));

    auto r = actif(std::nullopt);
    for (const char* statut : {"scheduled", "snoozed", "done", "cancelled"}) {
        r.status = statut;
        EXPECT_FALSE(r.visible(MAINTENANT)) << statut;
    }
    r.status = "scheduled";
    EXPECT_TRUE(r.a_venir());
    r.kind = "memo";
    EXPECT_FALSE(r.a_venir());
    EXPECT_TRUE(r.est_memo());
    r.due_at = "2025-01-15T14:00:00+01:00";
    EXPECT_EQ(r.echeance(), MAINTENANT);
}
