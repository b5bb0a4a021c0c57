/*
 * Runs the reminder engine against a real SQLite store in a temporary folder, with a clock moved
 * by the tests. Records are created through the engine, or written straight into the store when a
 * test needs a form or status that creer would not give; the tests then compare what the engine
 * returns with what the store holds. Due times decide whether a record waits or rings, and tick
 * turns waiting records into ringing ones as the clock advances. Records mirrored from a server
 * follow other rules: their text is not edited here, and decisions on them are queued as actions.
 */
#include "core/engine/MoteurRappels.h"
#include "core/errors/PermissionRefusee.h"
#include "core/errors/RappelInconnu.h"
#include "core/errors/ValeurInvalide.h"
#include "support/Corps.h"
#include "support/HorlogeTest.h"
#include "support/RepertoireTemporaire.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace zeltra;
using namespace std::chrono_literals;
using zeltra::test::corps;
using zeltra::test::HorlogeTest;

namespace
{

// Members are built in the order written and destroyed in reverse: the store needs the folder and
// the clock, the engine needs the store, and the folder outlives the open database.
class MoteurTest : public ::testing::Test
{
protected:
    test::RepertoireTemporaire dossier;
    HorlogeTest horloge{"2025-01-15T13:00:00Z"};
    Storage store{dossier / "pinola.sqlite3", horloge.horloge()};
    MoteurRappels moteur{store, horloge.horloge()};

    // A record mirrored from the server, as the synchronisation writes it.
    Rappel distant(const std::string& remote_id, const std::string& status = "active",
                   std::optional<std::string> due_at = "2025-01-15T12:00:00Z")
    {
        // The default arguments describe a record already ringing, one hour past due. Its local
        // identifier is the source, a colon and the remote one, so distant("a") is reached as
        // zeltra_core:a, and version 3 is what queued actions must carry later.
        ChampsRappel c;
        c.body = "serveur " + remote_id;
        c.source = "zeltra_core";
        c.remote_id = remote_id;
        c.remote_version = 3;
        c.id = "zeltra_core:" + remote_id;
        c.status = status;
        c.due_at = std::move(due_at);
        Rappel r{c, horloge()};
        store.upsert(r);
        return r;
    }

    // Runs an operation that must be refused, and compares the records and the queue of actions
    // before and after it. An exception of another family is not caught and fails the test; a
    // missing one is reported without stopping, so the comparison still runs.
    template <class F> void sans_changement(F&& operation, const char* message)
    {
        const auto avant = store.exporter()["rappels"];
        const auto actions = store.pending_actions();
        try {
            operation();
            ADD_FAILURE() << "no failure, expected " << message;
        } catch (const ErreurZeltra& e) {
            EXPECT_STREQ(e.what(), message);
        }
        EXPECT_EQ(store.exporter()["rappels"], avant);
        EXPECT_EQ(store.pending_actions(), actions);
    }
};

} // namespace

TEST_F(MoteurTest, CreerChoosesKindAndStatusFromTheDueTime)
{
    const auto note = moteur.creer("  Acheter du pain  ");
    EXPECT_EQ(note.kind, "memo");
    EXPECT_EQ(note.status, "scheduled");
    EXPECT_EQ(note.body, "Acheter du pain");
    EXPECT_EQ(note.due_at, std::nullopt);
    EXPECT_EQ(store.get(note.id), note);

    // A due time equal to the clock already counts as reached; one second more and the reminder
    // waits.
    const auto maintenant = moteur.creer("maintenant", "", horloge());
    EXPECT_EQ(maintenant.kind, "reminder");
    EXPECT_EQ(maintenant.status, "active");
    const auto plus_tard = moteur.creer("plus tard", "", horloge() + 1s, "urgent");
    EXPECT_EQ(plus_tard.status, "scheduled");
    EXPECT_EQ(plus_tard.due_at, "2025-01-15T13:00:01Z");
    EXPECT_EQ(plus_tard.severity, "urgent");
    const auto texte = moteur.creer("texte", "titre", "2025-01-15T15:00:00+01:00");
    EXPECT_EQ(texte.due_at, "2025-01-15T14:00:00Z");
    EXPECT_EQ(texte.title, "titre");
    // An unreadable date is not refused: the record is created as a memo.
    EXPECT_EQ(moteur.creer("illisible", "", "demain").kind, "memo");
    EXPECT_EQ(store.lister().size(), 5u);

    sans_changement([&] { moteur.creer(" \n "); }, "Un rappel doit avoir un texte");
    sans_changement([&] { moteur.creer("x", "", {}, "URGENT"); }, "Niveau inconnu");
}

TEST_F(MoteurTest, ModifierChangesTextAndTimingOfOneLocalRecord)
{
    auto r = moteur.creer("Appeler Jean", "", horloge() + 1h);
    const auto autre = moteur.creer("Autre", "", horloge() + 2h);

    EXPECT_EQ(moteur.modifier(r.id, "   ").body, "Appeler Jean");
    r = moteur.modifier(r.id, " Appeler Paul ");
    EXPECT_EQ(r.body, "Appeler Paul");
    EXPECT_EQ(r.status, "scheduled");

    // Done and then hidden, so that the new time below has both a status and a hiding to undo.
    r = moteur.terminer(r.id);
    r = moteur.fermer(r.id, 5);
    r = moteur.modifier(r.id, std::nullopt, horloge() + 30min);
    EXPECT_EQ(r.status, "scheduled");
    EXPECT_EQ(r.hidden_until, std::nullopt);
    EXPECT_EQ(r.due_at, "2025-01-15T13:30:00Z");

    r = moteur.modifier(r.id, std::nullopt, "2025-01-15T12:00:00Z");
    EXPECT_EQ(r.status, "active");

    // A date that cannot be read leaves the previous due time and status in place.
    r = moteur.modifier(r.id, std::nullopt, "pas une date");
    EXPECT_EQ(r.due_at, "2025-01-15T12:00:00Z");
    EXPECT_EQ(r.status, "active");

    r = moteur.modifier(r.id, std::nullopt, {}, true);
    EXPECT_EQ(r.kind, "memo");
    EXPECT_EQ(r.status, "scheduled");
    EXPECT_EQ(r.due_at, std::nullopt);
    EXPECT_EQ(store.get(autre.id), autre);

    distant("1");
    sans_changement([&] { moteur.modifier("zeltra_core:1", "nouveau"); },
                    "Un rappel synchronisé se modifie à sa source");
    sans_changement([&] { moteur.modifier("loc_absent", "x"); }, "Rappel inconnu : loc_absent");
}

TEST_F(MoteurTest, TickActivatesOnlyDueLocalReminders)
{
    const auto due = moteur.creer("dû", "", horloge() + 10s);
    const auto futur = moteur.creer("futur", "", horloge() + 1h);
    const auto note = moteur.creer("note");
    // A mirrored record, snoozed and past due, yet the tick must leave it alone: activation is for
    // local records.
    distant("snooze-passe", "snoozed", "2025-01-15T12:00:00Z");
    // Rows with due texts of other forms, as an import may bring them.
    const auto ajouter = [&](const char* body, std::optional<std::string> due_at) {
        // Goes straight to the store, so the text of the due time is not read and normalised by
        // creer.
        ChampsRappel c;
        c.body = body;
        c.due_at = std::move(due_at);
        c.kind = "reminder";
        Rappel r{c, horloge()};
        store.upsert(r);
    };
    ajouter("sans échéance", std::nullopt);
    // This is 13:00:05 UTC, still ahead at the first tick and past at the second.
    ajouter("décalage passé", "2025-01-15T14:00:05+01:00");
    ajouter("décalage futur", "2025-01-15T09:00:00-05:00");
    ajouter("forme basique passée", "20250115T120000Z");
    // 30 February does not exist; a due time that cannot be read rings at once rather than waiting
    // for ever.
    ajouter("date impossible", "2025-02-30T08:00:00Z");
    ajouter("illisible", "bientôt");

    // Ringing order compares the due texts byte by byte, whatever their form.
    EXPECT_EQ(corps(moteur.tick()),
              (std::vector<std::string>{"sans échéance", "date impossible", "forme basique passée", "illisible"}));
    horloge.avancer(10s);
    const auto sonnent = corps(moteur.tick());
    // tick returns whatever is ringing, not just what it woke: the four from before, plus those
    // due at 13:00:05 and 13:00:10.
    EXPECT_EQ(sonnent.size(), 6u);
    EXPECT_NE(std::find(sonnent.begin(), sonnent.end(), "dû"), sonnent.end());
    EXPECT_NE(std::find(sonnent.begin(), sonnent.end(), "décalage passé"), sonnent.end());
    EXPECT_EQ(store.get(due.id)->status, "active");
    EXPECT_EQ(store.get(futur.id)->status, "scheduled");
    EXPECT_EQ(store.get(note.id)->status, "scheduled");
    EXPECT_EQ(store.get("zeltra_core:snooze-passe")->status, "snoozed");
    // a_venir compares texts too: 09:00:00-05:00 comes first although it means 14:00 UTC, later
    // than the mirrored record at 12:00.
    EXPECT_EQ(corps(moteur.a_venir()), (std::vector<std::string>{"décalage futur", "serveur snooze-passe", "futur"}));
}

TEST_F(MoteurTest, RingingOrderIsSeverityThenDueThenIdentifier)
{
    const auto ajouter = [&](const char* id, const char* severite, std::optional<std::string> due,
                             const char* cree = "2025-01-15T07:00:00Z", std::optional<std::string> cache = {}) {
        ChampsRappel c;
        c.body = id;
        c.id = id;
        c.severity = severite;
        c.status = "active";
        c.due_at = std::move(due);
        c.created_at = cree;
        c.hidden_until = std::move(cache);
        Rappel r{c};
        store.upsert(r);
    };
    ajouter("normal-8h", "normal", "2025-01-15T08:00:00Z");
    ajouter("urgent-10h", "urgent", "2025-01-15T10:00:00Z");
    ajouter("normal-9h-b", "normal", "2025-01-15T09:00:00Z");
    // Stored after its twin with the same due time, but listed before it: the identifier decides,
    // not the order of insertion.
    ajouter("normal-9h-a", "normal", "2025-01-15T09:00:00Z");
    // Without a due time the creation time stands in for it: 09:30 falls between the important
    // records of 09:00 and 10:00.
    ajouter("important-sans-echeance", "important", std::nullopt, "2025-01-15T09:30:00Z");
    ajouter("important-9h", "important", "2025-01-15T09:00:00Z");
    ajouter("important-10h", "important", "2025-01-15T10:00:00Z");
    // Hidden until one second after the clock, so it is left out; the next one, hidden until
    // exactly now, is shown.
    ajouter("cache", "urgent", "2025-01-15T07:00:00Z", "2025-01-15T07:00:00Z", "2025-01-15T13:00:01Z");
    ajouter("plus-cache", "urgent", "2025-01-15T07:00:00Z", "2025-01-15T07:00:00Z", "2025-01-15T13:00:00Z");

    EXPECT_EQ(corps(moteur.visibles()),
              (std::vector<std::string>{"plus-cache", "urgent-10h", "important-9h", "important-sans-echeance",
                                        "important-10h", "normal-8h", "normal-9h-a", "normal-9h-b"}));
}

TEST_F(MoteurTest, DecisionsOnServerRecordsAreQueuedBeforeTheWrite)
{
    const auto local = moteur.creer("local", "", horloge() - 1min);
    distant("a");
    distant("b");
    distant("c");
    distant("d");

    EXPECT_EQ(moteur.terminer(local.id).status, "done");
    EXPECT_TRUE(store.pending_actions().empty());

    const auto fini = moteur.terminer("zeltra_core:a");
    EXPECT_EQ(fini.status, "done");
    EXPECT_EQ(fini.hidden_until, std::nullopt);
    // The row goes at once, yet its action must stay in the queue below, with the version the row
    // had.
    moteur.supprimer("zeltra_core:b");
    EXPECT_EQ(store.get("zeltra_core:b"), std::nullopt);
    moteur.reporter("zeltra_core:c", 600);
    // Fractions of a second are cut: 30.9 s gives a due time of 13:00:30 and an action of 30
    // seconds, so both agree.
    const auto reporte = moteur.reporter_a("zeltra_core:d", horloge() + 30900ms);
    EXPECT_EQ(reporte.status, "snoozed");
    EXPECT_EQ(reporte.due_at, "2025-01-15T13:00:30Z");

    const auto actions = store.pending_actions();
    ASSERT_EQ(actions.size(), 4u);
    const std::vector<std::tuple<std::string, std::string, std::optional<std::int64_t>>> attendues = {
        {"zeltra_core:a", "acknowledge", std::nullopt},
        {"zeltra_core:b", "delete", std::nullopt},
        {"zeltra_core:c", "snooze", 600},
        {"zeltra_core:d", "snooze", 30}};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(std::tuple(actions[i].reminder_id, actions[i].action, actions[i].seconds), attendues[i]);
        EXPECT_EQ(actions[i].expected_version, 3);
        // 36 characters with a 4 at index 14 fit the text form of a version 4 UUID.
        EXPECT_EQ(actions[i].action_id.size(), 36u);
        EXPECT_EQ(actions[i].action_id[14], '4');
    }
    EXPECT_NE(actions[0].action_id, actions[1].action_id);
}

TEST_F(MoteurTest, SnoozeByDurationOrToAMoment)
{
    const auto note = moteur.creer("note");
    const auto r = moteur.reporter(note.id, 300);
    EXPECT_EQ(r.kind, "reminder");
    EXPECT_EQ(r.status, "snoozed");
    EXPECT_EQ(r.due_at, "2025-01-15T13:05:00Z");

    sans_changement([&] { moteur.reporter(note.id, 120); }, "Report autorisé : 5, 10, 30 ou 60 minutes");
    // The duration is checked before the record is looked up, so for the same unknown identifier
    // 120 seconds gives the message about durations and 300 the one about the record.
    sans_changement([&] { moteur.reporter("loc_absent", 120); }, "Report autorisé : 5, 10, 30 ou 60 minutes");
    sans_changement([&] { moteur.reporter("loc_absent", 300); }, "Rappel inconnu : loc_absent");

    const auto passe = moteur.reporter_a(note.id, horloge() - 1h);
    EXPECT_EQ(passe.status, "active");
    EXPECT_EQ(passe.due_at, "2025-01-15T12:00:00Z");
    // Cut to whole seconds, 900 ms is no delay at all, so the record rings now.
    EXPECT_EQ(moteur.reporter_a(note.id, horloge() + 900ms).status, "active");
    EXPECT_EQ(moteur.reporter_a(note.id, horloge() + 30900ms).status, "snoozed");
    // The due time is 13:00:30: nothing at 29 seconds, ringing at exactly 30.
    horloge.avancer(29s);
    EXPECT_TRUE(moteur.tick().empty());
    horloge.avancer(1s);
    EXPECT_EQ(corps(moteur.tick()), std::vector<std::string>{"note"});
}

TEST_F(MoteurTest, ClosingHidesForAWhileAndShowAllBringsBack)
{
    const auto a = moteur.creer("a", "", horloge());
    const auto b = moteur.creer("b", "", horloge());
    moteur.creer("c", "", horloge());
    // Zero is raised to one minute; without an argument the hiding lasts ten.
    EXPECT_EQ(moteur.fermer(a.id, 0).hidden_until, "2025-01-15T13:01:00Z");
    EXPECT_EQ(moteur.fermer(b.id).hidden_until, "2025-01-15T13:10:00Z");
    EXPECT_EQ(corps(moteur.visibles()), std::vector<std::string>{"c"});
    // 13:01:00 is exactly the end of the hiding of the first record, and the end itself counts as
    // visible.
    horloge.avancer(1min);
    auto revenus = corps(moteur.visibles());
    std::sort(revenus.begin(), revenus.end());
    EXPECT_EQ(revenus, (std::vector<std::string>{"a", "c"}));
    // The first record is already back but still counted, as its hiding time had not been cleared;
    // afterwards nothing is left to clear and the count is 0.
    EXPECT_EQ(moteur.afficher_tout(), 2);
    EXPECT_EQ(moteur.visibles().size(), 3u);
    EXPECT_EQ(moteur.afficher_tout(), 0);
}

TEST_F(MoteurTest, ListsForTheNote)
{
    moteur.creer("note 1");
    horloge.avancer(1s);
    moteur.creer("note 2");
    moteur.creer("demain", "", horloge() + 24h);
    moteur.creer("dans une heure", "", horloge() + 1h);
    const auto fini = moteur.creer("fini", "", horloge() + 2h);
    moteur.terminer(fini.id);
    moteur.creer("sonne", "", horloge() - 1s);

    EXPECT_EQ(corps(moteur.notes()), (std::vector<std::string>{"note 1", "note 2"}));
    EXPECT_EQ(corps(moteur.a_venir()), (std::vector<std::string>{"dans une heure", "demain"}));
    EXPECT_EQ(corps(moteur.visibles()), std::vector<std::string>{"sonne"});
    sans_changement([&] { moteur.supprimer("loc_absent"); }, "Rappel inconnu : loc_absent");
    sans_changement([&] { moteur.terminer("loc_absent"); }, "Rappel inconnu : loc_absent");
}

TEST_F(MoteurTest, TickWithManyWaitingRemindersStillFindsEveryDueForm)
{
    // Past a few hundred waiting rows the tick walks index ranges instead of
    // reading every waiting row: the odd forms must still be caught.
    {
        // Rows are written through a second connection, in one transaction so that 400 inserts do
        // not each cost a commit. The block ends before the tick, which closes that connection
        // first.
        SQLite::Database base(store.chemin(), SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(base);
        SQLite::Statement insertion(base, "INSERT INTO reminders (id, body, status, due_at, created_at, updated_at, "
                                          "kind) VALUES (?, ?, ?, ?, '2025-01-01T00:00:00Z', "
                                          "'2025-01-01T00:00:00Z', 'reminder')");
        const auto ajouter = [&](const std::string& id, const std::optional<std::string>& due,
                                 const char* statut = "scheduled") {
            // The statement is reused: reset makes it ready to bind again but keeps the old
            // values, so a missing due time has to be bound as NULL explicitly or the previous
            // row's would be inserted.
            insertion.bind(1, id);
            insertion.bind(2, id);
            insertion.bind(3, statut);
            if (due)
                insertion.bind(4, *due);
            else
                insertion.bind(4);
            insertion.exec();
            insertion.reset();
        };
        for (int i = 1; i <= 400; ++i)
            ajouter("futur-" + std::to_string(i), iso(horloge() + std::chrono::minutes{i}));
        ajouter("sans-echeance", std::nullopt);
        ajouter("passe", "2025-01-15T12:59:59Z");
        // 12:59 UTC, so past, although its text sorts after that of the clock, 13:00:00.
        ajouter("decalage-passe", "2025-01-15T23:59:00+11:00");
        // 13:01 UTC: one minute ahead, so it waits for the later tick.
        ajouter("decalage-futur", "2025-01-15T13:30:00+00:29");
        ajouter("basique-passe", "20250115T120000Z");
        ajouter("basique-futur", "20250601T120000Z");
        ajouter("illisible", "bientôt");
        ajouter("espace-devant", " 2025-01-15T12:00:00Z");
        ajouter("reporte-passe", "2025-01-15T12:59:59Z", "snoozed");
        ajouter("reporte-decalage-passe", "2025-01-15T23:59:00+11:00", "snoozed");
        ajouter("reporte-illisible", "bientôt", "snoozed");
        ajouter("reporte-futur", "2025-01-15T14:00:00Z", "snoozed");
        // Finished rows of every form stay finished.
        for (const char* due : {"2025-01-15T12:59:59Z", "20250115T120000Z", "bientôt", "2025-01-15T23:59:00+11:00"})
            ajouter(std::string{"fini "} + due, due, "done");
        ajouter("fini sans échéance", std::nullopt, "done");
        transaction.commit();
    }
    auto sonnent = corps(moteur.tick());
    std::sort(sonnent.begin(), sonnent.end());
    EXPECT_EQ(sonnent, (std::vector<std::string>{"basique-passe", "decalage-passe", "espace-devant", "illisible",
                                                 "passe", "reporte-decalage-passe", "reporte-illisible",
                                                 "reporte-passe", "sans-echeance"}));
    EXPECT_EQ(store.lister({"done"}).size(), 5u);
    EXPECT_EQ(store.get("reporte-futur")->status, "snoozed");
    EXPECT_EQ(store.get("decalage-futur")->status, "scheduled");
    EXPECT_EQ(store.get("futur-1")->status, "scheduled");
    // At 13:02 the nine from before are still ringing and are returned again; futur-2 falls due at
    // exactly that minute, which makes three more.
    horloge.avancer(std::chrono::minutes{2});
    EXPECT_EQ(moteur.tick().size(), 12u); // futur-1, futur-2 and decalage-futur
}
