/*
 * Exercises Storage on real SQLite files in a temporary folder: migrations from older files, reads
 * and writes, listing, paging, queued actions, backups, export and import. Constructing a Storage
 * creates or upgrades its file, so tests of old files first build one through a raw connection,
 * close it, then hand the path over. Writes are stamped from a clock the test can move, which
 * makes times exact. Several tests also look at the file or its folder from outside, to check what
 * is stored and that failures leave nothing behind.
 */
#include "core/store/Storage.h"
#include "core/errors/BaseIllisible.h"
#include "core/errors/ValeurInvalide.h"
#include "core/record/HeureLocale.h"
#include "core/store/Migrations.h"
#include "core/store/PlagesDuTick.h"
#include "support/Corps.h"
#include "support/Environnement.h"
#include "support/HorlogeTest.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

using namespace zeltra;
using namespace std::chrono_literals;
using zeltra::test::corps;
using zeltra::test::HorlogeTest;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;
namespace fs = std::filesystem;

namespace
{

// Builds a local record whose kind follows from the due time: with one it is a reminder, without
// one a memo. Identifier and creation time are left to Rappel, so tests that depend on them set or
// read them afterwards.
Rappel rappel(const std::string& body, std::optional<std::string> due_at = std::nullopt,
              const std::string& status = "scheduled")
{
    ChampsRappel c;
    c.body = body;
    c.due_at = std::move(due_at);
    c.status = status;
    c.kind = c.due_at ? "reminder" : "memo";
    return Rappel{c};
}

// chemin lies in two folders that do not exist yet: Storage makes them itself, while tests that
// open the file directly with SQLite must create them first. dossier has to be declared before
// chemin, which is initialised from it.
class StorageTest : public ::testing::Test
{
protected:
    RepertoireTemporaire dossier;
    HorlogeTest horloge{"2025-01-15T13:00:00Z"};
    fs::path chemin = dossier / "data" / "sub" / "pinola.sqlite3";
};

} // namespace

TEST_F(StorageTest, CreatesTheFileAndMigratesOnlyOnce)
{
    // Opening is enough to migrate; no explicit call to migrate is needed.
    Storage store{chemin, horloge.horloge()};
    EXPECT_TRUE(fs::exists(chemin));
    // A second connection reads what was really written, past anything the store may hold in
    // memory.
    SQLite::Database base(chemin);
    SQLite::Statement versions(base, "SELECT version, applied_at FROM schema_migrations ORDER BY version");
    std::vector<int> numeros;
    while (versions.executeStep()) {
        numeros.push_back(versions.getColumn(0).getInt());
        EXPECT_EQ(versions.getColumn(1).getString(), "2025-01-15T13:00:00Z");
    }
    // Lists every migration in order, so adding one means extending this list.
    EXPECT_EQ(numeros, (std::vector<int>{1, 2, 3, 4}));
    // The WAL mode is recorded in the database file, which is why another connection sees it.
    EXPECT_EQ(base.execAndGet("PRAGMA journal_mode").getString(), "wal");

    // migrate returns what it applied: opening the file again leaves nothing to do.
    Storage encore{chemin};
    EXPECT_TRUE(encore.migrate().empty());
}

TEST_F(StorageTest, FileMadeByTheFirstMigrationUpgrades)
{
    // The raw connection does not create missing folders.
    fs::create_directories(chemin.parent_path());
    {
        SQLite::Database base(chemin, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        base.exec("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)");
        // The table of versions is made by hand and the first script run directly, giving a file
        // that stands exactly at version 1. The block closes the connection before the store opens
        // the file.
        base.exec(MIGRATIONS[0].script);
        base.exec("INSERT INTO schema_migrations VALUES (1, '2024-01-01T00:00:00Z')");
        base.exec("INSERT INTO reminders (id, body, status, due_at, created_at, updated_at) VALUES "
                  "('a', 'sans échéance', 'active', NULL, '2024-01-01T00:00:00Z', '2024-01-01T00:00:00Z'), "
                  "('b', 'avec échéance', 'scheduled', '2024-02-01T08:00:00Z', '2024-01-01T00:00:00Z', "
                  "'2024-01-01T00:00:00Z'), "
                  "('c', 'fini', 'done', NULL, '2024-01-01T00:00:00Z', '2024-01-01T00:00:00Z')");
    }
    Storage store{chemin};
    // The upgrade gives each record a kind from its due time. A record without one that was active
    // becomes a scheduled memo, while one that is done keeps its status.
    EXPECT_EQ(store.get("a")->kind, "memo");
    EXPECT_EQ(store.get("a")->status, "scheduled");
    EXPECT_EQ(store.get("b")->kind, "reminder");
    EXPECT_EQ(store.get("b")->status, "scheduled");
    EXPECT_EQ(store.get("c")->status, "done");
    EXPECT_TRUE(store.migrate().empty());
}

TEST_F(StorageTest, FileOfTheSecondMigrationKeepsEveryRowAndGainsTheWaitingIndex)
{
    // Columns are named rather than taken with *, so the same query reads the same values before
    // and after migrations that add columns. NULL is turned into a word to keep it distinct from
    // empty text.
    const auto rangees = [](SQLite::Database& base) {
        std::vector<std::vector<std::string>> lues;
        SQLite::Statement s(base, "SELECT id, body, status, due_at, kind, created_at, updated_at FROM reminders "
                                  "ORDER BY id");
        while (s.executeStep()) {
            lues.emplace_back();
            for (int c = 0; c < s.getColumnCount(); ++c)
                lues.back().push_back(s.getColumn(c).isNull() ? "NULL" : s.getColumn(c).getString());
        }
        return lues;
    };
    fs::create_directories(chemin.parent_path());
    std::vector<std::vector<std::string>> avant;
    {
        SQLite::Database base(chemin, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        base.exec("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)");
        base.exec(MIGRATIONS[0].script);
        base.exec(MIGRATIONS[1].script);
        base.exec("INSERT INTO schema_migrations VALUES (1, '2024-01-01T00:00:00Z'), (2, '2024-06-01T00:00:00Z')");
        // Generates 500 varied rows: the status turns with i % 3, and each seventh row is a memo
        // without a due time. Row 1 is scheduled for 2 July, row 7 is a scheduled memo, row 21 a
        // finished one.
        base.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                  "INSERT INTO reminders (id, body, status, due_at, created_at, updated_at, kind) "
                  "SELECT printf('r%03d', i), 'rappel ' || i, CASE i % 3 WHEN 0 THEN 'done' WHEN 1 THEN 'scheduled' "
                  "ELSE 'active' END, CASE WHEN i % 7 = 0 THEN NULL ELSE printf('2024-07-%02dT08:00:00Z', i % 28 + 1) "
                  "END, '2024-06-01T00:00:00Z', '2024-06-01T00:00:00Z', CASE WHEN i % 7 = 0 THEN 'memo' ELSE "
                  "'reminder' END FROM n");
        // Taken before the upgrade, while the file is still at version 2.
        avant = rangees(base);
    }
    Storage store{chemin, horloge.horloge()};
    EXPECT_TRUE(store.migrate().empty());

    SQLite::Database base(chemin);
    // Guards the comparison that follows, which two empty lists would also pass.
    EXPECT_EQ(avant.size(), 500u);
    EXPECT_EQ(rangees(base), avant);
    // Only the missing migrations are stamped with the test clock; versions 1 and 2 were already
    // recorded.
    EXPECT_EQ(base.execAndGet("SELECT applied_at FROM schema_migrations WHERE version = 3").getString(),
              "2025-01-15T13:00:00Z");
    EXPECT_EQ(base.execAndGet("SELECT count(*) FROM sqlite_master WHERE name = 'reminders_status_due'").getInt(), 1);
    EXPECT_EQ(base.execAndGet("PRAGMA integrity_check").getString(), "ok");
}

TEST_F(StorageTest, AFileOfTheThirdMigrationKeepsItsRowsAndRepeatingRemindersRoundTrip)
{
    fs::create_directories(chemin.parent_path());
    {
        SQLite::Database base(chemin, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        base.exec("CREATE TABLE schema_migrations (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)");
        // Runs the first three scripts, so that opening the store applies only what comes after
        // them.
        for (int i = 0; i < 3; ++i)
            base.exec(MIGRATIONS[i].script);
        base.exec("INSERT INTO schema_migrations VALUES (1, '2024-01-01T00:00:00Z'), (2, '2024-06-01T00:00:00Z'), "
                  "(3, '2026-01-01T00:00:00Z')");
        base.exec("INSERT INTO reminders (id, body, status, due_at, created_at, updated_at, kind) VALUES "
                  "('loc_a', 'avant', 'scheduled', '2025-01-20T08:00:00Z', '2024-06-01T00:00:00Z', "
                  "'2024-06-01T00:00:00Z', 'reminder')");
    }
    Storage store{chemin, horloge.horloge()};
    const auto ancien = store.get("loc_a");
    ASSERT_TRUE(ancien);
    EXPECT_EQ(ancien->body, "avant");
    // The row predates these fields, so it must read back as a reminder that does not repeat and
    // has missed nothing.
    EXPECT_FALSE(ancien->repete());
    EXPECT_EQ(ancien->missed, 0);

    auto lundi = rappel("chaque lundi", "2025-01-20T08:00:00Z");
    lundi.recurrence = "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0";
    lundi.missed = 3;
    store.upsert(lundi);
    // Compares the whole record. This works because upsert also writes the new updated_at into the
    // record it was given.
    EXPECT_EQ(store.get(lundi.id), lundi);

    // The export carries the rule; an import checks it and writes it in full.
    auto document = store.exporter();
    // Both records share a due time; loc_a, created earlier, comes out at index 0 and the
    // repeating one at index 1. A record without a rule has no recurrence key at all, rather than
    // a null one.
    EXPECT_EQ(document["rappels"][1]["recurrence"], "FREQ=WEEKLY;BYDAY=MO;BYHOUR=9;BYMINUTE=0");
    EXPECT_FALSE(document["rappels"][0].contains("recurrence"));
    document["rappels"][1]["recurrence"] = "freq=daily";
    EXPECT_EQ(store.importer(document), 2);
    // The zone is not fixed in this test, so the expected hour is worked out from the machine's
    // own: 08:00 UTC gives BYHOUR=8 where the zone is UTC and 9 in a Paris winter.
    EXPECT_EQ(store.get(lundi.id)->recurrence,
              "FREQ=DAILY;BYHOUR=" + std::to_string(en_heure_locale(*lundi.echeance()).heure) + ";BYMINUTE=0");

    struct Mauvais {
        nlohmann::ordered_json element;
        const char* cle;
    };
    // The first two rules are refused for what they say, the third because a record that repeats
    // needs a due time to start from.
    const Mauvais mauvais[] = {
        {{{"body", "x"}, {"due_at", "2025-01-20T08:00:00Z"}, {"recurrence", "FREQ=SECONDLY"}},
         "err.recurrence_frequente"},
        {{{"body", "x"}, {"due_at", "2025-01-20T08:00:00Z"}, {"recurrence", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"}},
         "err.recurrence_jamais"},
        {{{"body", "x"}, {"recurrence", "FREQ=DAILY"}}, "err.recurrence_sans_echeance"},
    };
    for (const auto& m : mauvais) {
        try {
            store.importer({{"format", 1}, {"rappels", nlohmann::ordered_json::array({m.element})}});
            ADD_FAILURE() << m.cle;
        } catch (const ValeurInvalide& e) {
            ASSERT_TRUE(e.traduisible());
            EXPECT_EQ(e.traduisible()->cle, m.cle);
        }
    }
    // The refused elements added no record.
    EXPECT_EQ(store.lister().size(), 2u);
}

// Past a few hundred waiting rows the tick reads index ranges: none may walk
// the finished rows, which a store kept for years holds by the ten thousand.
TEST_F(StorageTest, TheTickRangesWalkOnlyWaitingRows)
{
    Storage store{chemin};
    SQLite::Database base(chemin);
    // EXPLAIN QUERY PLAN describes how SQLite would run the query without running it, so the check
    // needs no rows and no bound values.
    SQLite::Statement plan(base, "EXPLAIN QUERY PLAN " + PlagesDuTick::requete());
    int parcours = 0;
    while (plan.executeStep()) {
        const auto detail = plan.getColumn("detail").getString();
        if (detail.find("reminders") == std::string::npos)
            continue; // the compound query's own lines
        ++parcours;
        // A range must be narrowed by the status and by a second column of the index. With the
        // status alone, or a full scan, this text would be missing from the plan.
        EXPECT_NE(detail.find("(status=? AND "), std::string::npos) << detail;
    }
    // Without this, a plan that never names the table would pass with nothing checked.
    EXPECT_GT(parcours, 0);
}

TEST_F(StorageTest, UnusableFilesAreRefusedAndLeftByteIdentical)
{
    // A real database with rows, then cut short.
    const auto modele = dossier / "modele.sqlite3";
    {
        // The block closes the store before the file is read: SQLite then moves the content of its
        // WAL into the main file, so the bytes read next are complete.
        Storage source{modele};
        for (int i = 0; i < 300; ++i) {
            auto r = rappel("rappel numéro " + std::to_string(i) + std::string(200, 'x'), "2025-02-01T08:00:00Z");
            source.upsert(r);
        }
    }
    const auto complet = lire_fichier(modele);
    // Makes sure that half the file still spans several pages, so the cut case has a sound header
    // and lacks later content.
    ASSERT_GT(complet.size(), 16384u);

    // From plainly foreign to nearly right: ordinary text, the beginning of SQLite's signature
    // without its final zero byte, half a database, and the 100-byte header alone.
    const std::pair<const char*, std::string> fichiers[] = {
        {"texte", "Ceci n'est pas une base.\nligne 2\n"},
        {"court", "SQLite format 3"},
        {"tronque", complet.substr(0, complet.size() / 2)},
        {"entete", complet.substr(0, 100)},
    };
    for (const auto& [nom, octets] : fichiers) {
        const auto fichier = dossier / nom;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the store opens it.
        std::ofstream(fichier, std::ios::binary) << octets;
        try {
            Storage store{fichier};
            ADD_FAILURE() << nom << " was accepted";
        } catch (const BaseIllisible& e) {
            EXPECT_EQ(std::string{e.what()}, "base de données illisible : " + fichier.string()) << nom;
            EXPECT_EQ(e.chemin(), fichier);
            EXPECT_FALSE(e.cause().empty());
        }
        // Stands after the catch, so the bytes are compared whether the file was refused or
        // accepted.
        EXPECT_EQ(lire_fichier(fichier), octets) << nom;
    }
}

TEST_F(StorageTest, UpsertKeepsOwnershipAndStampsEveryWrite)
{
    Storage store{chemin, horloge.horloge()};
    auto r = rappel("Appeler Jean", "2025-01-16T09:00:00Z");
    const auto created = r.created_at;
    store.upsert(r);
    // The stamp reaches the caller's record as well as the stored row.
    EXPECT_EQ(r.updated_at, "2025-01-15T13:00:00Z");

    horloge.avancer(5s);
    auto copie = r;
    // On a record that already exists, the changed source, remote identifier and creation time are
    // ignored; the new text is taken and the stamp moves by the five seconds.
    copie.source = "zeltra_core";
    copie.remote_id = "99";
    copie.created_at = "2000-01-01T00:00:00Z";
    copie.body = "Appeler Paul";
    store.upsert(copie);
    const auto lu = store.get(r.id);
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->body, "Appeler Paul");
    EXPECT_EQ(lu->source, "local");
    EXPECT_EQ(lu->remote_id, std::nullopt);
    EXPECT_EQ(lu->created_at, created);
    EXPECT_EQ(lu->updated_at, "2025-01-15T13:00:05Z");

    horloge.avancer(1s);
    // Writing an unchanged record still stamps it, so updated_at tells when it was last written,
    // not when it last differed.
    auto meme = *lu;
    store.upsert(meme);
    EXPECT_EQ(store.get(r.id)->updated_at, "2025-01-15T13:00:06Z");
    EXPECT_EQ(store.get("absent"), std::nullopt);
}

TEST_F(StorageTest, RemoteIdentifiersAreUniquePerSourceAndAFailureRollsBackOnlyItself)
{
    Storage store{chemin};
    ChampsRappel c;
    c.body = "serveur";
    c.source = "zeltra_core";
    c.remote_id = "7";
    c.id = "zeltra_core:7";
    Rappel premier{c};
    store.upsert(premier);
    // A new identifier with the same source and remote_id: upsert matches by id, so this is an
    // insertion that breaks the unique constraint and throws instead of replacing the first
    // record.
    c.id = "zeltra_core:7-bis";
    Rappel doublon{c};
    EXPECT_THROW(store.upsert(doublon), SQLite::Exception);
    EXPECT_EQ(store.lister().size(), 1u);
    EXPECT_EQ(store.par_remote("zeltra_core", "7")->id, "zeltra_core:7");
    // The same remote identifier under another source is a different key, so nothing is found.
    EXPECT_EQ(store.par_remote("local", "7"), std::nullopt);

    // A write after the failure shows that no transaction was left open or broken.
    auto suivant = rappel("après l'échec");
    store.upsert(suivant);
    EXPECT_EQ(store.lister().size(), 2u);
}

TEST_F(StorageTest, ListerFiltersAndOrdersByDueThenCreation)
{
    Storage store{chemin};
    auto demain = rappel("demain 08h", "2025-01-16T08:00:00Z");
    // Without a due time, the record is placed by its creation, the evening of the 14th, and so
    // comes before everything due on the 15th.
    auto note = rappel("note d'hier");
    note.created_at = "2025-01-14T18:00:00Z";
    auto aujourdhui = rappel("aujourd'hui 09h", "2025-01-15T09:00:00Z");
    auto fini = rappel("fini", "2025-01-15T09:00:00Z", "done");
    fini.created_at = "2025-01-01T00:00:00Z";
    // fini and jumeau share due time and creation, so only the identifier separates them: loc_a
    // comes before loc_b although it is stored later.
    fini.id = "loc_b";
    auto jumeau = rappel("jumeau", "2025-01-15T09:00:00Z", "done");
    jumeau.created_at = "2025-01-01T00:00:00Z";
    jumeau.id = "loc_a";
    for (auto* r : {&demain, &note, &aujourdhui, &fini, &jumeau})
        store.upsert(*r);

    EXPECT_EQ(corps(store.lister()),
              (std::vector<std::string>{"note d'hier", "jumeau", "fini", "aujourd'hui 09h", "demain 08h"}));
    // An empty list of statuses means no filter, not an empty result.
    EXPECT_EQ(corps(store.lister({})), corps(store.lister()));
    EXPECT_EQ(corps(store.lister({"done"})), (std::vector<std::string>{"jumeau", "fini"}));
    EXPECT_EQ(corps(store.lister({"scheduled"}, "local", "memo")), (std::vector<std::string>{"note d'hier"}));
    EXPECT_TRUE(store.lister({"scheduled"}, "zeltra_core").empty());
    // Statuses are bound as values, never spliced into the query.
    EXPECT_TRUE(store.lister({"done' OR '1'='1"}).empty());

    store.supprimer(note.id);
    // Deleting an unknown identifier does nothing and raises nothing, so four of the five records
    // remain.
    store.supprimer("inexistant");
    EXPECT_EQ(store.lister().size(), 4u);
}

// The note's stretches: a page is the slice of lister at that rank, a count
// its length, and with a record its rank; ties of due time go by creation,
// then identifier, as lister orders them. Insertions are told apart from
// updates.
TEST_F(StorageTest, PagesCountsAndRanksFollowListerAndInsertionsAreCounted)
{
    Storage store{chemin};
    std::optional<std::int64_t> marque;
    // The first call, with an empty mark, returns nothing and sets the mark to the present end;
    // later calls report what was inserted since.
    EXPECT_TRUE(store.ajoutes_depuis(marque, 2).empty());
    ASSERT_TRUE(marque.has_value()) << "an empty mark is only set";
    std::vector<Rappel> lot;
    for (int i = 0; i < 75; ++i) {
        // 30 scheduled and 5 snoozed make 35 waiting, the other 40 are done. The record without a
        // due time added below brings the waiting ones to 36.
        const char* statut = i < 30 ? "scheduled" : i < 35 ? "snoozed" : "done";
        // Four reminders share each due time.
        auto r = rappel("r" + std::to_string(i), iso(horloge() + std::chrono::minutes{(i * 7 % 60) / 4}), statut);
        // Creation varies over three minutes within equal due times, so the second sorting key is
        // put to use.
        r.created_at = iso(horloge() - std::chrono::minutes{i % 3});
        lot.push_back(std::move(r));
    }
    // A waiting reminder of an odd form, without a due time: lister places it by its creation.
    auto sans_heure = rappel("sans heure", std::nullopt);
    // The helper made it a memo; the kind is set by hand so that the filter on reminders includes
    // it.
    sans_heure.kind = "reminder";
    sans_heure.created_at = iso(horloge() + 5min);
    lot.push_back(sans_heure);
    store.upsert_tous(lot);
    const std::vector<std::string> attente{"scheduled", "snoozed"};
    const auto tout = store.lister(attente, {}, "reminder");
    // Fatal, because the slices and ranks below are all taken from this list.
    ASSERT_EQ(tout.size(), 36U);
    EXPECT_EQ(store.compter(attente, "reminder"), 36U);
    EXPECT_EQ(store.compter({"done"}, "reminder"), 40U);
    EXPECT_EQ(store.compter(attente, "memo"), 0U);
    // The pages cover the start, the middle, one that runs past the end (6 of 10 left from rank
    // 30), one that begins past it, and one larger than the list.
    for (const auto& [debut, nombre] :
         std::vector<std::pair<std::size_t, std::size_t>>{{0, 10}, {13, 10}, {30, 10}, {40, 5}, {0, 100}}) {
        // Both bounds are held to the size of the list, since an iterator past the end would be
        // undefined: rank 40 gives an empty slice, as lister_page must.
        std::vector<Rappel> tranche(tout.begin() + static_cast<std::ptrdiff_t>(std::min(debut, tout.size())),
                                    tout.begin() + static_cast<std::ptrdiff_t>(std::min(debut + nombre, tout.size())));
        EXPECT_EQ(corps(store.lister_page(attente, "reminder", debut, nombre)), corps(tranche)) << debut;
    }
    // With a record, compter gives the number of matching records before it, so the first has rank
    // 0.
    for (std::size_t i = 0; i < tout.size(); ++i)
        EXPECT_EQ(store.compter(attente, "reminder", &tout[i]), i) << tout[i].body;

    // All 76 records count as new since the mark was set on the empty store, and this call moves
    // the mark past them.
    const auto avant = store.ajoutes_depuis(marque, 100);
    EXPECT_EQ(avant.size(), 76U);
    auto modifie = tout.front();
    modifie.body = "modifié";
    store.upsert(modifie);
    EXPECT_TRUE(store.ajoutes_depuis(marque, 2).empty()) << "an update is not an insertion";
    auto premier = rappel("premier", iso(horloge() + 2h));
    auto second = rappel("second", iso(horloge() + 1h));
    store.upsert(premier);
    store.upsert(second);
    // The order is that of insertion, not of due time: second is due an hour earlier, yet premier
    // is returned.
    EXPECT_EQ(corps(store.ajoutes_depuis(marque, 1)), (std::vector<std::string>{"premier"}));
    // The limit bounds what is returned, not how far the mark moves: second was left out of the
    // previous answer and will not be offered again.
    EXPECT_TRUE(store.ajoutes_depuis(marque, 2).empty()) << "the mark passed both";
}

TEST_F(StorageTest, PendingActionsQueueOnceInOrder)
{
    Storage store{chemin, horloge.horloge()};
    // Queued first but with the later identifier, so the order checked below can come only from
    // the time of queuing.
    store.queue_action("a2", "zeltra_core:1", "snooze", 3, 600);
    horloge.avancer(1s);
    store.queue_action("a1", "zeltra_core:2", "acknowledge", std::nullopt);
    // An identifier already in the queue leaves the first action as it was, even when record,
    // action and version all differ.
    store.queue_action("a2", "autre", "delete", 9);

    const auto actions = store.pending_actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0], (ActionEnAttente{"a2", "zeltra_core:1", "snooze", 3, 600, "2025-01-15T13:00:00Z"}));
    EXPECT_EQ(actions[1], (ActionEnAttente{"a1", "zeltra_core:2", "acknowledge", std::nullopt, std::nullopt,
                                           "2025-01-15T13:00:01Z"}));
    // Completing an action takes it out of the queue and leaves the other one waiting.
    store.complete_action("a2");
    ASSERT_EQ(store.pending_actions().size(), 1u);
    EXPECT_EQ(store.pending_actions()[0].action_id, "a1");
}

TEST_F(StorageTest, BackupIsAWorkingCopy)
{
    // The folders it makes are private whatever the umask.
    const auto umask_avant = ::umask(022);
    Storage store{chemin};
    auto r = rappel("à garder", "2025-01-16T09:00:00Z");
    store.upsert(r);
    const auto copie = dossier / "backups" / "deep" / "copie.sqlite3";
    EXPECT_EQ(store.sauvegarder(copie), copie);
    ::umask(umask_avant);
    if (!zeltra::test::SOUS_WINDOWS) { // no POSIX modes there
        // The first two folders are made by opening the store, the others by the backup.
        for (const auto& cree : {dossier / "data", dossier / "data" / "sub", dossier / "backups", copie.parent_path()})
            EXPECT_EQ(fs::status(cree).permissions(), fs::perms::owner_all) << cree;
    }
    // Only the copy itself, no temporary file or journal beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(copie.parent_path()), fs::directory_iterator{}), 1);
    // Written to the original after the backup, so it must not appear in the copy.
    auto autre = rappel("après la copie");
    store.upsert(autre);

    Storage restauree{copie};
    EXPECT_EQ(corps(restauree.lister()), (std::vector<std::string>{"à garder"}));

    // A store held in memory has no file to copy, yet its backup must open as an ordinary one.
    Storage memoire{":memory:"};
    memoire.upsert(r);
    const auto depuis_memoire = dossier / "memoire.sqlite3";
    memoire.sauvegarder(depuis_memoire);
    EXPECT_EQ(Storage{depuis_memoire}.get(r.id)->body, "à garder");
}

TEST_F(StorageTest, ABackupThatCannotTakeItsPlaceLeavesNothingBehind)
{
    Storage store{chemin};
    auto r = rappel("à garder");
    store.upsert(r);
    // A folder in the way: the copy is made in full, then cannot be renamed.
    const auto occupe = dossier / "occupe.sqlite3";
    // The inner folder keeps the obstacle from being empty, so a rename cannot replace it.
    fs::create_directories(occupe / "dedans");
    EXPECT_THROW(store.sauvegarder(occupe), fs::filesystem_error);
    EXPECT_EQ(std::distance(fs::directory_iterator(dossier.chemin()), fs::directory_iterator{}), 2); // data, occupe
    EXPECT_TRUE(fs::is_directory(occupe / "dedans"));
}

TEST_F(StorageTest, ExportFileHasItsExactLayout)
{
    Storage store{chemin, horloge.horloge()};
    const auto vide = dossier / "vide.json";
    // Fixes the form for an empty store too: rappels is an empty list rather than absent, and no
    // line break ends the file.
    store.exporter_fichier(vide);
    EXPECT_EQ(lire_fichier(vide), "{\n  \"produit\": \"Zeltra Memo\",\n  \"format\": 1,\n  \"exporte_le\": "
                                  "\"2025-01-15T13:00:00Z\",\n  \"rappels\": []\n}");

    ChampsRappel c;
    c.body = "Réunion à l'été 🌞";
    c.id = "loc_1";
    c.due_at = "2025-01-16T09:00:00Z";
    c.remote_version = 4;
    // The clock is passed in so that created_at is known in advance and can stand in the expected
    // text.
    Rappel r{c, horloge()};
    store.upsert(r);
    const auto fichier = dossier / "export.json";
    // The export replaces a file that is already there, and nothing of its old content may remain.
    std::ofstream(fichier) << "ancien contenu plus long que le nouveau peut-être, ancien contenu";
    store.exporter_fichier(fichier);
    // Compared byte for byte, so key order, two-space indentation, accents and emoji left
    // unescaped, and null for missing values are all part of the format.
    EXPECT_EQ(lire_fichier(fichier), "{\n  \"produit\": \"Zeltra Memo\",\n  \"format\": 1,\n  \"exporte_le\": "
                                     "\"2025-01-15T13:00:00Z\",\n  \"rappels\": [\n    {\n"
                                     "      \"body\": \"Réunion à l'été 🌞\",\n      \"title\": \"\",\n"
                                     "      \"severity\": \"normal\",\n      \"status\": \"scheduled\",\n"
                                     "      \"due_at\": \"2025-01-16T09:00:00Z\",\n      \"source\": \"local\",\n"
                                     "      \"remote_id\": null,\n      \"remote_version\": 4,\n"
                                     "      \"hidden_until\": null,\n      \"kind\": \"reminder\",\n"
                                     "      \"id\": \"loc_1\",\n      \"created_at\": \"2025-01-15T13:00:00Z\",\n"
                                     "      \"updated_at\": \"2025-01-15T13:00:00Z\"\n    }\n  ]\n}");
    // No temporary file is left beside the exports.
    std::vector<std::string> noms;
    for (const auto& entree : fs::directory_iterator(dossier.chemin()))
        noms.push_back(entree.path().filename().string());
    // A folder is listed in no set order, so the names are sorted before the comparison.
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(noms, (std::vector<std::string>{"data", "export.json", "vide.json"}));
    // Unlike a backup, an export does not create the missing folder; it throws.
    EXPECT_THROW(store.exporter_fichier(dossier / "absent" / "x.json"), std::exception);
}

TEST_F(StorageTest, ImportRewritesByIdentifierAndStopsAtABadElement)
{
    Storage store{chemin, horloge.horloge()};
    auto a = rappel("a", "2025-01-16T09:00:00Z");
    auto b = rappel("b");
    store.upsert(a);
    store.upsert(b);
    // Holds both records with their identifiers, so importing it again rewrites them instead of
    // adding copies.
    const auto document = store.exporter();

    horloge.avancer(60s);
    EXPECT_EQ(store.importer(document), 2);
    EXPECT_EQ(store.lister().size(), 2u);
    // The stamp is that of the import, not the updated_at carried by the document.
    EXPECT_EQ(store.get(a.id)->updated_at, "2025-01-15T13:01:00Z");

    nlohmann::ordered_json format2 = document;
    format2["format"] = 2;
    // A new element is added to show that an unknown format is refused before anything is written:
    // the store still holds two records further down.
    format2["rappels"].push_back({{"body", "nouveau"}});
    // EXPECT_THROW checks the type alone, so the message is checked inside and the exception is
    // thrown again for it.
    EXPECT_THROW(
        {
            try {
                store.importer(format2);
            } catch (const ValeurInvalide& e) {
                EXPECT_STREQ(e.what(), "Format d'export inconnu");
                throw;
            }
        },
        ValeurInvalide);
    // A missing format is refused like an unknown one, and so is a document that is not an object;
    // a missing list of records simply imports nothing.
    EXPECT_THROW(store.importer(nlohmann::ordered_json{{"rappels", nlohmann::ordered_json::array()}}), ValeurInvalide);
    EXPECT_THROW(store.importer(nlohmann::ordered_json::array()), ValeurInvalide);
    EXPECT_EQ(store.importer({{"format", 1}}), 0);
    EXPECT_EQ(store.lister().size(), 2u);

    // An unknown key is ignored and deux is accepted. The blank text stops the import there, so
    // quatre is never reached while un and deux stay.
    const auto avec_erreur = nlohmann::ordered_json::parse(R"({"format": 1, "rappels": [
        {"body": "un", "id": "loc_un"}, {"body": "deux", "extra": true}, {"body": "  "}, {"body": "quatre"}]})");
    try {
        store.importer(avec_erreur);
        ADD_FAILURE() << "invalid element accepted";
    } catch (const ValeurInvalide& e) {
        EXPECT_STREQ(e.what(), "Un rappel doit avoir un texte");
    }
    auto gardes = corps(store.lister());
    std::sort(gardes.begin(), gardes.end());
    EXPECT_EQ(gardes, (std::vector<std::string>{"a", "b", "deux", "un"}));
    EXPECT_EQ(store.get("loc_un")->body, "un");
}

// Elements before a bad one stay written, wherever it falls among the commits
// of a large import, whether the element cannot be read or cannot be written
// (a second record claiming the same server identifier); the store takes
// writes again afterwards.
TEST_F(StorageTest, LargeImportKeepsWhatCameBeforeABadElement)
{
    // position is the index of the bad element. illisible chooses between a blank text, refused on
    // reading, and a remote identifier already taken, refused by the database.
    struct Cas {
        int position;
        bool illisible;
    };
    // Positions 999, 1000 and 1001 surround the thousandth element, while 0 and 1 fail at the very
    // start and 2500 well into the import. The duplicate cannot be at 0, since it is element 0
    // that it repeats.
    for (const auto& [position, illisible] :
         {Cas{0, true}, Cas{999, true}, Cas{1001, true}, Cas{1, false}, Cas{1000, false}, Cas{2500, false}}) {
        const auto contexte = ::testing::Message() << "bad element at " << position << (illisible ? " unreadable" : "");
        // Each position appears once in the list, so each case gets a new file.
        Storage store{dossier / ("import-" + std::to_string(position) + ".sqlite3"), horloge.horloge()};
        auto elements = nlohmann::ordered_json::array();
        for (int i = 0; i < 3000; ++i)
            elements.push_back({{"body", "élément " + std::to_string(i)},
                                {"id", "loc_" + std::to_string(i)},
                                {"source", "zeltra_core"},
                                {"remote_id", std::to_string(i)}});
        if (illisible)
            elements[position]["body"] = " ";
        else
            elements[position]["remote_id"] = "0"; // the first element's, under another record
        // The two kinds of failure throw different types, hence no type is named.
        EXPECT_ANY_THROW(store.importer({{"format", 1}, {"rappels", elements}})) << contexte;
        const auto gardes = store.lister();
        // Elements 0 to position - 1 must be there, so the size equals the position: 2500 records
        // for a failure at 2500, none for one at 0.
        ASSERT_EQ(gardes.size(), static_cast<std::size_t>(position)) << contexte;
        for (int i = 0; i < position; ++i)
            EXPECT_TRUE(store.get("loc_" + std::to_string(i))) << contexte << ", element " << i;
        // The element after the bad one is sound, so its absence shows that the import stopped
        // rather than skipping.
        EXPECT_FALSE(store.get("loc_" + std::to_string(position + 1))) << contexte;
        auto apres = rappel("après l'import");
        store.upsert(apres);
        EXPECT_EQ(store.lister().size(), static_cast<std::size_t>(position) + 1) << contexte;
    }
}
