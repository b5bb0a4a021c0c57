/*
 * Keeps the reminders and the queue of actions to send in a SQLite file, or in one database in
 * memory. The constructor migrates the schema first, because the other methods count on its
 * columns and indexes. Each operation then takes a `Connexion` from `ouvrir`, prepares its
 * statement and, to write, opens an IMMEDIATE transaction. Records are bound by `lier_rappel` and
 * read back by `LecteurRappels`, which goes through Rappel's constructor. The tick's queries give
 * candidates only, whose due times the caller must still judge.
 */
#include "core/store/Storage.h"

#include "core/Produit.h"
#include "core/errors/BaseIllisible.h"
#include "core/errors/ValeurInvalide.h"
#include "core/fichiers/DossierPrive.h"
#include "core/fichiers/EcritureAtomique.h"
#include "core/recurrence/RecurrenceDuRappel.h"
#include "core/store/Migrations.h"
#include "core/store/OuvertureBase.h"
#include "core/store/PlagesDuTick.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>

namespace zeltra
{

namespace fs = std::filesystem;

namespace
{

constexpr const char* MEMOIRE = ":memory:";

// Shared by the SELECTs and by `ECRITURE`. Reading goes by name, but the VALUES list of `ECRITURE`
// must follow this same order.
constexpr const char* COLONNES = "id, body, title, severity, status, due_at, source, remote_id, remote_version, "
                                 "hidden_until, created_at, updated_at, kind, recurrence, missed";
// True for a text of the fixed iso form that names a real calendar moment.
// Anything else cannot be compared as text and goes to an exact reading.
constexpr const char* FORME_ISO_VALIDE =
    "due_at GLOB '[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9]Z' "
    "AND substr(due_at, 6, 2) BETWEEN '01' AND '12' AND substr(due_at, 9, 2) BETWEEN '01' AND '28' "
    "AND substr(due_at, 12, 2) <= '23'";
// A row without a due time takes its place by creation time. The id settles ties, so the order is
// total and pages neither overlap nor skip rows. `compter` and `lister_page` spell out the same
// order and must change with it.
constexpr const char* ORDRE = " ORDER BY COALESCE(due_at, created_at), created_at, id";

std::optional<std::string> texte_ou_rien(const SQLite::Column& c)
{
    if (c.isNull())
        return std::nullopt;
    return c.getString();
}

// Column positions looked up by name once per statement, then read by index.
class LecteurRappels
{
public:
    // A name missing from the result throws here, so a query read this way must select all of
    // `COLONNES`.
    explicit LecteurRappels(const SQLite::Statement& s)
        : id_(s.getColumnIndex("id")), body_(s.getColumnIndex("body")), title_(s.getColumnIndex("title")),
          severity_(s.getColumnIndex("severity")), status_(s.getColumnIndex("status")),
          due_at_(s.getColumnIndex("due_at")), source_(s.getColumnIndex("source")),
          remote_id_(s.getColumnIndex("remote_id")), remote_version_(s.getColumnIndex("remote_version")),
          hidden_until_(s.getColumnIndex("hidden_until")), created_at_(s.getColumnIndex("created_at")),
          updated_at_(s.getColumnIndex("updated_at")), kind_(s.getColumnIndex("kind")),
          recurrence_(s.getColumnIndex("recurrence")), missed_(s.getColumnIndex("missed"))
    {
    }

    Rappel lire(const SQLite::Statement& ligne) const
    {
        ChampsRappel c;
        c.id = ligne.getColumn(id_).getString();
        c.body = ligne.getColumn(body_).getString();
        c.title = ligne.getColumn(title_).getString();
        c.severity = ligne.getColumn(severity_).getString();
        c.status = ligne.getColumn(status_).getString();
        c.due_at = texte_ou_rien(ligne.getColumn(due_at_));
        c.source = ligne.getColumn(source_).getString();
        c.remote_id = texte_ou_rien(ligne.getColumn(remote_id_));
        // SQLite reads a null as 0, which would turn "no version" into version 0.
        if (const auto v = ligne.getColumn(remote_version_); !v.isNull())
            c.remote_version = v.getInt64();
        c.hidden_until = texte_ou_rien(ligne.getColumn(hidden_until_));
        c.created_at = ligne.getColumn(created_at_).getString();
        c.updated_at = ligne.getColumn(updated_at_).getString();
        c.kind = ligne.getColumn(kind_).getString();
        c.recurrence = texte_ou_rien(ligne.getColumn(recurrence_));
        c.missed = ligne.getColumn(missed_).getInt();
        // If the constructor refuses a value, its exception ends the whole read; the row is not
        // skipped.
        return Rappel{std::move(c)};
    }

private:
    int id_, body_, title_, severity_, status_, due_at_, source_, remote_id_, remote_version_, hidden_until_,
        created_at_, updated_at_, kind_, recurrence_, missed_;
};

std::vector<Rappel> lire_tout(SQLite::Statement& s)
{
    std::vector<Rappel> rappels;
    if (!s.executeStep())
        return rappels;
    const LecteurRappels lecteur{s};
    do
        rappels.push_back(lecteur.lire(s));
    while (s.executeStep());
    return rappels;
}

// Null is bound explicitly because a reset keeps the earlier bindings: in `ecrire_lot`, which
// reuses one statement, a record without a due time would otherwise take that of the record
// before.
void lier_texte(SQLite::Statement& s, const char* nom, const std::optional<std::string>& v)
{
    if (v)
        s.bind(nom, *v);
    else
        s.bind(nom);
}

// SQLite's result codes as error codes, so that a failed copy reads like any
// failed file write.
class CategorieSqlite : public std::error_category
{
public:
    const char* name() const noexcept override { return "sqlite"; }
    std::string message(int code) const override { return sqlite3_errstr(code); }
};

// The system's reason when a system call failed (a full disk, a file too
// large), SQLite's own otherwise.
std::error_code erreur_sqlite(const SQLite::Exception& e, sqlite3* connexion)
{
    // Needs the connection that failed, still open; with a null one only SQLite's own code is
    // told.
    if (connexion != nullptr) {
        if (const int systeme = sqlite3_system_errno(connexion); systeme != 0)
            return {systeme, std::generic_category()};
    }
    // Static because an error_code keeps a pointer to its category and can outlive this call.
    static const CategorieSqlite categorie;
    return {e.getErrorCode(), categorie};
}

void lier_entier(SQLite::Statement& s, const char* nom, const std::optional<std::int64_t>& v)
{
    if (v)
        s.bind(nom, *v);
    else
        s.bind(nom);
}

// On a known id, `source`, `remote_id` and `created_at` keep their stored values, whatever the
// record bound holds. Only a conflict on the id becomes an update: a new id with the `source` and
// `remote_id` of another row breaks the unique index, and the write throws.
const std::string ECRITURE =
    std::string{"INSERT INTO reminders ("} + COLONNES +
    ") VALUES (:id, :body, :title, :severity, :status, :due_at, :source, :remote_id, "
    ":remote_version, :hidden_until, :created_at, :updated_at, :kind, :recurrence, :missed) "
    "ON CONFLICT(id) DO UPDATE SET body = excluded.body, title = excluded.title, "
    "severity = excluded.severity, status = excluded.status, due_at = excluded.due_at, "
    "remote_version = excluded.remote_version, hidden_until = excluded.hidden_until, "
    "kind = excluded.kind, updated_at = excluded.updated_at, recurrence = excluded.recurrence, "
    "missed = excluded.missed";

void lier_rappel(SQLite::Statement& s, const Rappel& r)
{
    s.bind(":id", r.id);
    s.bind(":body", r.body);
    s.bind(":title", r.title);
    s.bind(":severity", r.severity);
    s.bind(":status", r.status);
    lier_texte(s, ":due_at", r.due_at);
    s.bind(":source", r.source);
    lier_texte(s, ":remote_id", r.remote_id);
    lier_entier(s, ":remote_version", r.remote_version);
    lier_texte(s, ":hidden_until", r.hidden_until);
    s.bind(":created_at", r.created_at);
    s.bind(":updated_at", r.updated_at);
    s.bind(":kind", r.kind);
    lier_texte(s, ":recurrence", r.recurrence);
    s.bind(":missed", r.missed);
}

} // namespace

// One operation's connection: a fresh one for a file, the kept one in memory.
class Storage::Connexion
{
public:
    // `base_` points to the kept database or to the one in `propre_`. That one lives on the heap,
    // so moving a Connexion leaves the pointer valid.
    Connexion(const fs::path& chemin, SQLite::Database* memoire) : base_(memoire)
    {
        if (base_ != nullptr)
            return;
        propre_ = std::make_unique<SQLite::Database>(ouvrir_base(chemin, true));
        base_ = propre_.get();
    }

    SQLite::Database& operator*() const { return *base_; }
    SQLite::Database* operator->() const { return base_; }

private:
    std::unique_ptr<SQLite::Database> propre_;
    SQLite::Database* base_;
};

Storage::Storage(fs::path chemin, Horloge horloge) : chemin_(std::move(chemin)), horloge_(std::move(horloge))
{
    if (chemin_ == MEMOIRE) {
        // Held for the life of the store: each new ":memory:" connection would start with an empty
        // database of its own.
        memoire_ = std::make_unique<SQLite::Database>(MEMOIRE, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } else {
        // SQLite creates a missing file but not the folder around it.
        if (chemin_.has_parent_path())
            creer_dossier_prive(chemin_.parent_path());
    }
    // `migrate` is the first to open the file, so a file that cannot be opened is also told as
    // BaseIllisible.
    try {
        migrate();
    } catch (const SQLite::Exception& e) {
        throw BaseIllisible(chemin_, e.what());
    }
}

Storage::~Storage() = default;

Storage::Connexion Storage::ouvrir() const
{
    return Connexion{chemin_, memoire_.get()};
}

// Returns the numbers applied by this call, none when the schema was up to date. All the missing
// scripts run in one transaction, so if one fails, the schema stays as it was.
std::vector<int> Storage::migrate()
{
    const auto connexion = ouvrir();
    const auto deja_appliquees = [&connexion] {
        std::set<int> numeros;
        SQLite::Statement existe(*connexion,
                                 "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_migrations'");
        // No such table yet means a new file, to which no migration was applied.
        if (!existe.executeStep())
            return numeros;
        SQLite::Statement lues(*connexion, "SELECT version FROM schema_migrations");
        while (lues.executeStep())
            numeros.insert(lues.getColumn(0).getInt());
        return numeros;
    };

    // The common case, an up-to-date file, takes no write lock.
    auto appliquees = deja_appliquees();
    std::vector<int> faites;
    bool tout_est_la = true;
    for (const auto& m : MIGRATIONS)
        tout_est_la = tout_est_la && appliquees.contains(m.numero);
    if (tout_est_la)
        return faites;

    // IMMEDIATE takes the write lock now. The list read again below therefore cannot change before
    // the commit, and two processes cannot both run the same CREATE TABLE.
    SQLite::Transaction transaction(*connexion, SQLite::TransactionBehavior::IMMEDIATE);
    connexion->exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
                    "applied_at TEXT NOT NULL)");
    appliquees = deja_appliquees(); // another process may have migrated meanwhile
    for (const auto& m : MIGRATIONS) {
        if (appliquees.contains(m.numero))
            continue;
        connexion->exec(m.script);
        SQLite::Statement note(*connexion, "INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)");
        note.bind(1, m.numero);
        note.bind(2, iso(horloge_()));
        note.exec();
        faites.push_back(m.numero);
    }
    transaction.commit();
    return faites;
}

Rappel& Storage::upsert(Rappel& r)
{
    // The store sets the time of change, over any value the caller gave, and the caller's object
    // gets it too.
    r.updated_at = iso(horloge_());
    const auto connexion = ouvrir();
    // Prepared (which reads the schema) before the write lock is taken, so
    // other writers wait for the write itself only.
    SQLite::Statement s(*connexion, ECRITURE);
    lier_rappel(s, r);
    // If the write throws, the transaction's destructor rolls it back.
    SQLite::Transaction transaction(*connexion, SQLite::TransactionBehavior::IMMEDIATE);
    s.exec();
    transaction.commit();
    return r;
}

// Writes `nombre` records, asking `rappel` for each by its index: 2500 are committed after 1000,
// 2000 and 2500. The reference returned is used only until the next request, so `rappel` may
// return the same object each time. An exception from `rappel` is handled like a failed write: the
// records before it are committed, then it is thrown on.
int Storage::ecrire_lot(std::size_t nombre, const std::function<Rappel&(std::size_t)>& rappel)
{
    // A commit waits for the disk: one per record made a large import or a
    // first synchronisation take seconds. Committed every LOT records so
    // that other writers never wait long for the lock.
    constexpr std::size_t LOT = 1000;
    const auto connexion = ouvrir();
    SQLite::Statement s(*connexion, ECRITURE);
    std::size_t i = 0;
    while (i < nombre) {
        SQLite::Transaction transaction(*connexion, SQLite::TransactionBehavior::IMMEDIATE);
        try {
            for (const auto fin = std::min(nombre, i + LOT); i < fin; ++i) {
                auto& r = rappel(i);
                r.updated_at = iso(horloge_());
                lier_rappel(s, r);
                s.exec();
                s.reset();
            }
        } catch (...) {
            // A failed write undoes only itself: what came before stays
            // written, as when each record had its own transaction.
            s.tryReset();
            // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is
            // then on again and there is nothing left to commit.
            if (sqlite3_get_autocommit(connexion->getHandle()) == 0) {
                try {
                    transaction.commit();
                } catch (const SQLite::Exception&) {
                    // the first failure is the one to tell
                }
            }
            throw;
        }
        transaction.commit();
    }
    return static_cast<int>(i);
}

void Storage::upsert_tous(std::vector<Rappel>& rappels)
{
    ecrire_lot(rappels.size(), [&rappels](std::size_t i) -> Rappel& { return rappels[i]; });
}

// `lier` must bind each placeholder of `sql`: one left out counts as null, and a comparison with
// null matches no row.
std::vector<Rappel> Storage::requete_rappels(const std::string& sql,
                                             const std::function<void(SQLite::Statement&)>& lier) const
{
    const auto connexion = ouvrir();
    SQLite::Statement s(*connexion, sql);
    lier(s);
    return lire_tout(s);
}

std::optional<Rappel> Storage::get(const std::string& id) const
{
    auto trouves = requete_rappels(std::string{"SELECT "} + COLONNES + " FROM reminders WHERE id = ?",
                                   [&id](SQLite::Statement& s) { s.bind(1, id); });
    if (trouves.empty())
        return std::nullopt;
    return std::move(trouves.front());
}

std::optional<Rappel> Storage::par_remote(const std::string& source, const std::string& remote_id) const
{
    // The unique index on these two columns allows one row at most.
    auto trouves =
        requete_rappels(std::string{"SELECT "} + COLONNES + " FROM reminders WHERE source = ? AND remote_id = ?",
                        [&](SQLite::Statement& s) {
                            s.bind(1, source);
                            s.bind(2, remote_id);
                        });
    if (trouves.empty())
        return std::nullopt;
    return std::move(trouves.front());
}

// An empty filter sets no condition, and "WHERE 1" lets each condition begin with AND.
// Placeholders go by position, so the binding below must follow the text: with two statuses and a
// kind, the statuses take 1 and 2 and the kind 3.
std::vector<Rappel> Storage::lister(const std::vector<std::string>& statuts, const std::string& source,
                                    const std::string& kind) const
{
    std::string sql = std::string{"SELECT "} + COLONNES + " FROM reminders WHERE 1";
    if (!statuts.empty()) {
        sql += " AND status IN (?";
        for (std::size_t i = 1; i < statuts.size(); ++i)
            sql += ", ?";
        sql += ")";
    }
    if (!source.empty())
        sql += " AND source = ?";
    if (!kind.empty())
        sql += " AND kind = ?";
    sql += ORDRE;
    return requete_rappels(sql, [&](SQLite::Statement& s) {
        int i = 1;
        for (const auto& statut : statuts)
            s.bind(i++, statut);
        if (!source.empty())
            s.bind(i++, source);
        if (!kind.empty())
            s.bind(i++, kind);
    });
}

namespace
{

// The rows of lister for these statuses and kind, bound by lier_filtre. With
// statuses, through their index: years of done rows are never read for the
// few waiting ones (the planner would scan the whole table).
std::string filtre(const std::vector<std::string>& statuts, const std::string& kind)
{
    // INDEXED BY is binding: SQLite refuses the statement when it cannot use that index. Without a
    // status there is nothing to look up in it, so the clause is left out.
    std::string sql =
        statuts.empty() ? " FROM reminders WHERE 1" : " FROM reminders INDEXED BY reminders_status_due WHERE 1";
    if (!statuts.empty()) {
        sql += " AND status IN (?";
        for (std::size_t i = 1; i < statuts.size(); ++i)
            sql += ", ?";
        sql += ")";
    }
    if (!kind.empty())
        sql += " AND kind = ?";
    return sql;
}

// Returns the next free position, where the caller binds its own values.
int lier_filtre(SQLite::Statement& s, const std::vector<std::string>& statuts, const std::string& kind)
{
    int i = 1;
    for (const auto& statut : statuts)
        s.bind(i++, statut);
    if (!kind.empty())
        s.bind(i++, kind);
    return i;
}

} // namespace

// `debut` is the number of rows to skip, not a page number. `statuts` must name each status once:
// the arms are joined by UNION ALL, so a repeated one would return its dated rows twice.
std::vector<Rappel> Storage::lister_page(const std::vector<std::string>& statuts, const std::string& kind,
                                         std::size_t debut, std::size_t nombre) const
{
    if (statuts.empty()) {
        const std::string sql = std::string{"SELECT "} + COLONNES + filtre(statuts, kind) + ORDRE + " LIMIT ? OFFSET ?";
        return requete_rappels(sql, [&](SQLite::Statement& s) {
            const int i = lier_filtre(s, statuts, kind);
            s.bind(i, static_cast<std::int64_t>(nombre));
            s.bind(i + 1, static_cast<std::int64_t>(debut));
        });
    }
    // lister's order without sorting every row: one arm per status walks the
    // index in due order, one more holds the rows without a due time (ordered
    // by creation), and the arms are merged. Only the rows before the page
    // are stepped over.
    const std::string genre = kind.empty() ? "" : " AND kind = ?";
    std::string sql;
    for (std::size_t a = 0; a < statuts.size(); ++a)
        sql += std::string{"SELECT "} + COLONNES +
               ", due_at AS cle FROM reminders INDEXED BY reminders_status_due WHERE status = ?" + genre +
               " AND due_at IS NOT NULL UNION ALL ";
    // `cle` is the COALESCE of `ORDRE` split in two, the due time in the arms above and the
    // creation time here, so the merged rows come out in `lister`'s order.
    sql += std::string{"SELECT "} + COLONNES + ", created_at AS cle" + filtre(statuts, kind) +
           " AND due_at IS NULL ORDER BY cle, created_at, id LIMIT ? OFFSET ?";
    return requete_rappels(sql, [&](SQLite::Statement& s) {
        // The binding repeats the layout of the text. Two statuses and a kind make nine values:
        // status, kind, status, kind for the arms, both statuses and the kind for the undated
        // rows, then the limit and the offset.
        int i = 1;
        for (const auto& statut : statuts) {
            s.bind(i++, statut);
            if (!kind.empty())
                s.bind(i++, kind);
        }
        for (const auto& statut : statuts)
            s.bind(i++, statut);
        if (!kind.empty())
            s.bind(i++, kind);
        s.bind(i, static_cast<std::int64_t>(nombre));
        s.bind(i + 1, static_cast<std::int64_t>(debut));
    });
}

// With `avant`, counts the rows that sort before it, which is its position in the list: 45 rows
// before it and pages of 20 put it on the third page. The comparison uses the values `avant`
// holds, not those of its stored row.
std::size_t Storage::compter(const std::vector<std::string>& statuts, const std::string& kind,
                             const Rappel* avant) const
{
    std::string sql = "SELECT count(*)" + filtre(statuts, kind);
    if (avant != nullptr)
        sql += " AND (COALESCE(due_at, created_at), created_at, id) < (?, ?, ?)";
    const auto connexion = ouvrir();
    SQLite::Statement s(*connexion, sql);
    const int i = lier_filtre(s, statuts, kind);
    if (avant != nullptr) {
        s.bind(i, avant->due_at.value_or(avant->created_at));
        s.bind(i + 1, avant->created_at);
        s.bind(i + 2, avant->id);
    }
    s.executeStep();
    return static_cast<std::size_t>(s.getColumn(0).getInt64());
}

// Returns the rows added since `marque`, oldest first and at most `nombre`. An empty mark only
// gets set, so a first call returns nothing. An updated record keeps its rowid and is not
// returned.
std::vector<Rappel> Storage::ajoutes_depuis(std::optional<std::int64_t>& marque, std::size_t nombre) const
{
    const auto connexion = ouvrir();
    const std::int64_t derniere = connexion->execAndGet("SELECT COALESCE(max(rowid), 0) FROM reminders").getInt64();
    std::vector<Rappel> ajoutes;
    if (marque && derniere > *marque) {
        SQLite::Statement s(*connexion, std::string{"SELECT "} + COLONNES +
                                            " FROM reminders WHERE rowid > ? ORDER BY rowid LIMIT ?");
        s.bind(1, *marque);
        s.bind(2, static_cast<std::int64_t>(nombre));
        ajoutes = lire_tout(s);
    }
    // Set even when it goes down. If row 12 was the newest and is deleted, the mark falls to 11,
    // and the next insert, which SQLite numbers 12 again, is still seen as new. Rows beyond
    // `nombre` are passed over too.
    marque = derniere;
    return ajoutes;
}

// One record is built at a time, and the reference is good only during the call: a visitor that
// keeps the record must copy it.
void Storage::parcourir(const std::function<void(const Rappel&)>& visiteur) const
{
    const auto connexion = ouvrir();
    SQLite::Statement s(*connexion, std::string{"SELECT "} + COLONNES + " FROM reminders" + ORDRE);
    if (!s.executeStep())
        return;
    const LecteurRappels lecteur{s};
    do
        visiteur(lecteur.lire(s));
    while (s.executeStep());
}

EtatDuTick Storage::etat_du_tick(Instant maintenant) const
{
    // One connection for both questions: this runs every second.
    const auto connexion = ouvrir();
    SQLite::Statement actifs(*connexion,
                             std::string{"SELECT "} + COLONNES + " FROM reminders WHERE status = 'active'" + ORDRE);
    return EtatDuTick{echeances_possibles(*connexion, maintenant), lire_tout(actifs)};
}

// The earliest moment after now among the due times of waiting local reminders and the
// `hidden_until` of active records, or nullopt when there is none.
std::optional<Instant> Storage::prochaine_echeance(Instant maintenant) const
{
    std::optional<Instant> premiere;
    // Takes moments in any order. An unreadable text arrives as nullopt and is ignored.
    const auto retenir = [&](const std::optional<Instant>& moment) {
        if (moment && *moment > maintenant && (!premiere || *moment < *premiere))
            premiere = moment;
    };
    const auto connexion = ouvrir();
    constexpr const char* FORME_ISO =
        "due_at GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]T[0-9][0-9]:[0-9][0-9]:[0-9][0-9]Z'";
    // Due texts of the stored form sort as their moments: the first after
    // now is one step down each status's index.
    for (const char* statut : {"scheduled", "snoozed"}) {
        SQLite::Statement s(*connexion, std::string{"SELECT due_at FROM reminders INDEXED BY reminders_status_due "
                                                    "WHERE status = :statut AND due_at > :maintenant AND "} +
                                            FORME_ISO +
                                            " AND source = 'local' AND kind != 'memo' ORDER BY due_at LIMIT 1");
        s.bind(":statut", statut);
        // `iso` drops the fraction: at 10:00:00.5 the search starts after "10:00:00", and the next
        // whole second is still found.
        s.bind(":maintenant", iso(maintenant));
        if (s.executeStep())
            retenir(depuis_iso(s.getColumn(0).getString()));
    }
    // Other forms (an offset, a fraction) are read one by one: few if any.
    SQLite::Statement autres(*connexion, std::string{"SELECT due_at FROM reminders INDEXED BY reminders_status "
                                                     "WHERE status IN ('scheduled', 'snoozed') AND source = 'local' "
                                                     "AND kind != 'memo' AND due_at IS NOT NULL AND NOT ("} +
                                             FORME_ISO + ")");
    while (autres.executeStep())
        retenir(depuis_iso(autres.getColumn(0).getString()));
    SQLite::Statement caches(*connexion,
                             "SELECT hidden_until FROM reminders WHERE status = 'active' AND hidden_until IS NOT NULL");
    while (caches.executeStep())
        retenir(depuis_iso(caches.getColumn(0).getString()));
    return premiere;
}

// Both ways return more than what is due, and the caller must read each due time. Which one runs
// changes the cost only.
std::vector<Rappel> Storage::echeances_possibles(SQLite::Database& connexion, Instant maintenant)
{
    // Few waiting rows (the usual case): read them all and let the caller
    // judge every due time exactly, whatever its form.
    constexpr int PEU = 256;
    // The inner LIMIT stops the count at 256, so it stays cheap however many rows wait. Memos and
    // server records count too: 255 waiting rows take the first way, 256 the second.
    SQLite::Statement compte(connexion, "SELECT count(*) FROM (SELECT 1 FROM reminders INDEXED BY reminders_status "
                                        "WHERE status IN ('scheduled', 'snoozed') LIMIT ?)");
    compte.bind(1, PEU);
    compte.executeStep();
    if (compte.getColumn(0).getInt() < PEU) {
        // A later due time is left out only when its text can be compared. `FORME_ISO_VALIDE`
        // stops at day 28, since days 29 to 31 do not exist in every month, so those rows are
        // returned even when far ahead.
        SQLite::Statement s(connexion, std::string{"SELECT "} + COLONNES +
                                           " FROM reminders INDEXED BY reminders_status WHERE status IN "
                                           "('scheduled', 'snoozed') AND source = 'local' AND kind != 'memo' "
                                           "AND (due_at IS NULL OR due_at <= :maintenant OR NOT (" +
                                           FORME_ISO_VALIDE + "))" + ORDRE);
        s.bind(":maintenant", iso(maintenant));
        return lire_tout(s);
    }

    // Many waiting rows: walk only index ranges of the due times that can be due.
    SQLite::Statement s(connexion, std::string{"SELECT "} + COLONNES + " FROM reminders WHERE rowid IN (" +
                                       PlagesDuTick::requete() +
                                       ") AND status IN ('scheduled', 'snoozed') AND source = 'local' "
                                       "AND kind != 'memo'" +
                                       ORDRE);
    // The bounds all belong to the inner query. Its ranges can overlap, but `rowid IN` gives a row
    // once, and the conditions outside drop memos and server records.
    PlagesDuTick::lier(s, maintenant);
    return lire_tout(s);
}

// An unknown id deletes nothing and is no error. Actions queued for the record stay in
// `pending_actions`.
void Storage::supprimer(const std::string& id)
{
    const auto connexion = ouvrir();
    SQLite::Statement s(*connexion, "DELETE FROM reminders WHERE id = ?");
    s.bind(1, id);
    SQLite::Transaction transaction(*connexion, SQLite::TransactionBehavior::IMMEDIATE);
    s.exec();
    transaction.commit();
}

// Queuing the same `action_id` again changes nothing: the first row stays, with its creation time,
// so a repeated call is harmless.
void Storage::queue_action(const std::string& action_id, const std::string& reminder_id, const std::string& action,
                           std::optional<std::int64_t> expected_version, std::optional<std::int64_t> seconds)
{
    const auto connexion = ouvrir();
    SQLite::Statement s(*connexion, "INSERT OR IGNORE INTO pending_actions (action_id, reminder_id, action, "
                                    "expected_version, seconds, created_at) VALUES (:a, :r, :k, :v, :s, :c)");
    s.bind(":a", action_id);
    s.bind(":r", reminder_id);
    s.bind(":k", action);
    lier_entier(s, ":v", expected_version);
    lier_entier(s, ":s", seconds);
    s.bind(":c", iso(horloge_()));
    SQLite::Transaction transaction(*connexion, SQLite::TransactionBehavior::IMMEDIATE);
    s.exec();
    transaction.commit();
}

std::vector<ActionEnAttente> Storage::pending_actions() const
{
    const auto connexion = ouvrir();
    // `created_at` holds whole seconds, so the rowid keeps actions queued within the same second
    // in the order they came.
    SQLite::Statement s(*connexion, "SELECT action_id, reminder_id, action, expected_version, seconds, created_at "
                                    "FROM pending_actions ORDER BY created_at, rowid");
    std::vector<ActionEnAttente> actions;
    while (s.executeStep()) {
        ActionEnAttente a;
        a.action_id = s.getColumn("action_id").getString();
        a.reminder_id = s.getColumn("reminder_id").getString();
        a.action = s.getColumn("action").getString();
        if (const auto v = s.getColumn("expected_version"); !v.isNull())
            a.expected_version = v.getInt64();
        if (const auto v = s.getColumn("seconds"); !v.isNull())
            a.seconds = v.getInt64();
        a.created_at = s.getColumn("created_at").getString();
        actions.push_back(std::move(a));
    }
    return actions;
}

void Storage::complete_action(const std::string& action_id)
{
    const auto connexion = ouvrir();
    SQLite::Statement s(*connexion, "DELETE FROM pending_actions WHERE action_id = ?");
    s.bind(1, action_id);
    SQLite::Transaction transaction(*connexion, SQLite::TransactionBehavior::IMMEDIATE);
    s.exec();
    transaction.commit();
}

fs::path Storage::sauvegarder(const fs::path& destination) const
{
    if (destination.has_parent_path())
        creer_dossier_prive(destination.parent_path());
    // Copied under a name of its own and renamed once complete: a copy that
    // fails (a full disk) never leaves a file that looks like a backup.
    const auto temporaire = temporaire_pour(destination);
    // SQLite can leave side files next to a database, so these go too. Errors are ignored here, so
    // that the failure of the copy is the one told.
    const auto effacer_temporaire = [&temporaire] {
        std::error_code ignoree;
        for (const char* suffixe : {"", "-journal", "-wal", "-shm"})
            fs::remove(fs::path(temporaire) += suffixe, ignoree);
    };
    try {
        {
            const auto source = ouvrir();
            // Opened without `ouvrir_base`, whose persistent journal would leave a side file after
            // closing.
            SQLite::Database cible(temporaire, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, DELAI_OCCUPE_MS);
            // Caught while `cible` is still open, because the system's error is read from its
            // connection. The outer catch, reached when a database cannot be opened, has only
            // SQLite's code.
            try {
                SQLite::Backup copie(cible, *source);
                copie.executeStep(-1);
            } catch (const SQLite::Exception& e) {
                throw fs::filesystem_error("sauvegarde impossible", destination, erreur_sqlite(e, cible.getHandle()));
            }
        } // closed before the rename, so no journal of it is left
        fs::rename(temporaire, destination);
    } catch (const SQLite::Exception& e) {
        effacer_temporaire();
        throw fs::filesystem_error("sauvegarde impossible", destination, erreur_sqlite(e, nullptr));
    } catch (...) {
        effacer_temporaire();
        throw;
    }
    return destination;
}

// Holds the reminders only, in `lister`'s order, without the queued actions. `importer` accepts
// this `format` number and no other.
nlohmann::ordered_json Storage::exporter() const
{
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["produit"] = NOM_PRODUIT;
    document["format"] = 1;
    document["exporte_le"] = iso(horloge_());
    auto rappels = nlohmann::ordered_json::array();
    parcourir([&rappels](const Rappel& r) { rappels.push_back(r.to_dict()); });
    document["rappels"] = std::move(rappels);
    return document;
}

// Text that is not valid UTF-8 is written with replacement characters; by default `dump` would
// throw and the whole export would fail.
fs::path Storage::exporter_fichier(const fs::path& fichier) const
{
    // Written beside the target and renamed over it, so a failure never
    // leaves half a file where a good export stood.
    ecrire_atomiquement(fichier, temporaire_pour(fichier),
                        exporter().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    return fichier;
}

// Returns how many records were written. An id already stored is overwritten, and a missing or
// null "rappels" counts as an empty list. When an element is refused, the ones before it stay
// imported, as `ecrire_lot` commits them before throwing on.
int Storage::importer(const nlohmann::ordered_json& document)
{
    const auto format = document.is_object() ? document.find("format") : document.end();
    if (format == document.end() || !format->is_number() || *format != 1)
        throw ValeurInvalide("Format d'export inconnu", {"err.format_export", {}});
    const auto elements = document.find("rappels");
    if (elements == document.end() || elements->is_null())
        return 0;
    if (!elements->is_array())
        throw ValeurInvalide("Format d'export inconnu", {"err.format_export", {}});
    // Lives outside the lambda because `ecrire_lot` works on a reference to it after the lambda
    // returns; each element replaces the one before.
    std::optional<Rappel> courant;
    return ecrire_lot(elements->size(), [&](std::size_t i) -> Rappel& {
        courant = Rappel::from_dict((*elements)[i], horloge_());
        verifier_recurrence(*courant);
        return *courant;
    });
}

} // namespace zeltra
