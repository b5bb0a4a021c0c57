// The first moment at which the note's tick may change what rings, read from
// a real store file: due times of every stored form, the records that never
// ring by the tick, and the end of a ringing record's hiding.
#include "core/store/Storage.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace zeltra;

namespace
{

// One stored record. The defaults describe a local reminder that is not hidden, so a case writes
// out just the fields that matter to it; as an aggregate it is filled in order, which is why
// hidden_until needs kind and source spelled out first.
struct Ligne {
    const char* statut;
    std::optional<std::string> due_at;
    const char* kind = "reminder";
    const char* source = "local";
    std::optional<std::string> hidden_until = std::nullopt;
};

// An empty attendu means that no moment lies ahead.
struct Cas {
    const char* nom;
    std::vector<Ligne> lignes;
    std::optional<std::string> attendu;
};

// GoogleTest finds this by the namespace of Cas, so it must stay beside it; otherwise a failure
// would print the raw bytes of the structure.
void PrintTo(const Cas& cas, std::ostream* flux)
{
    *flux << cas.nom;
}

class ProchaineEcheance : public ::testing::TestWithParam<Cas>
{
};

// 2027-03-10T12:00:00Z.
const Instant MAINTENANT = *depuis_iso("2027-03-10T12:00:00Z");

TEST_P(ProchaineEcheance, IsTheFirstMomentAfterNowThatATickActsOn)
{
    // Declared before the store, so the store is destroyed first, while the folder object still
    // exists.
    test::RepertoireTemporaire dossier;
    // The clock is fixed at the same moment that is later passed to prochaine_echeance, so results
    // do not depend on the day of the run.
    Storage store{dossier / "pinola.sqlite3", [] { return MAINTENANT; }};
    int n = 0;
    for (const auto& ligne : GetParam().lignes) {
        ChampsRappel c;
        c.id = "r" + std::to_string(++n);
        c.body = "rappel " + std::to_string(n);
        c.status = ligne.statut;
        c.kind = ligne.kind;
        c.due_at = ligne.due_at;
        c.source = ligne.source;
        c.hidden_until = ligne.hidden_until;
        // Records from a server get an identifier of their own, since the store refuses two
        // records with the same source and remote_id.
        if (std::string{ligne.source} != "local") {
            c.remote_id = "distant-" + std::to_string(n);
            c.remote_version = 1;
        }
        Rappel rappel{std::move(c), MAINTENANT};
        store.upsert(rappel);
    }
    const auto prochaine = store.prochaine_echeance(MAINTENANT);
    // iso takes the optional as it is, so a missing moment fails the comparison instead of being
    // dereferenced. In the other branch the streamed text is evaluated just when the check fails,
    // that is, when there is a moment to print.
    if (GetParam().attendu)
        EXPECT_EQ(iso(prochaine), GetParam().attendu);
    else
        EXPECT_FALSE(prochaine.has_value()) << *iso(prochaine);
}

// With now at 12:00, a hidden end at 12:20 counts while one at 11:50 has passed, and 12:20 comes
// before the reminder of 13:00. The last argument names each test after its nom, which must
// therefore be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cas, ProchaineEcheance,
    ::testing::Values(Cas{"EmptyStore", {}, std::nullopt},
                      Cas{"TheEarlierOfScheduledAndSnoozed",
                          {{"scheduled", "2027-03-10T14:00:00Z"}, {"snoozed", "2027-03-10T12:30:00Z"}},
                          "2027-03-10T12:30:00Z"},
                      // Its text sorts after the other's, its moment before.
                      Cas{"AnOffsetFormIsReadAsItsMoment",
                          {{"scheduled", "2027-03-10T13:00:00Z"}, {"scheduled", "2027-03-10T14:10:00+02:00"}},
                          "2027-03-10T12:10:00Z"},
                      Cas{"TheEndOfAMonth", {{"scheduled", "2027-03-31T09:00:00Z"}}, "2027-03-31T09:00:00Z"},
                      Cas{"WhatTheTickNeverRingsIsLeftOut",
                          {{"scheduled", std::nullopt, "memo"},
                           {"done", "2027-03-10T12:05:00Z"},
                           {"cancelled", "2027-03-10T12:05:00Z"},
                           {"snoozed", "2027-03-10T12:05:00Z", "reminder", "zeltra_core"},
                           {"scheduled", "2027-03-10T11:00:00Z"},
                           {"scheduled", "2027-03-10T15:00:00Z"}},
                          "2027-03-10T15:00:00Z"},
                      Cas{"ARingingRecordHiddenForAWhile",
                          {{"active", "2027-03-10T11:00:00Z", "reminder", "local", "2027-03-10T12:20:00Z"},
                           {"active", "2027-03-10T11:00:00Z", "reminder", "local", "2027-03-10T11:50:00Z"},
                           {"scheduled", "2027-03-10T13:00:00Z"}},
                          "2027-03-10T12:20:00Z"}),
    [](const auto& info) { return std::string{info.param.nom}; });

} // namespace
