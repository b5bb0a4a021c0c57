#pragma once

#include "core/record/Rappel.h"
#include "core/record/Temps.h"
#include "core/store/ActionEnAttente.h"
#include "core/store/EtatDuTick.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace SQLite
{
class Database;
class Statement;
} // namespace SQLite

namespace zeltra
{

// The reminder store: one SQLite file, opened anew by every operation so that
// threads and processes can share it; SQLite's write-ahead journal and a
// 5-second busy timeout serialise the writers.
class Storage
{
public:
    // Opens or creates the file and brings its schema up to date. Throws
    // BaseIllisible, leaving the file untouched, when it cannot be used.
    explicit Storage(std::filesystem::path chemin, Horloge horloge = maintenant_utc);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }

    // Migration numbers applied by this call, in order.
    std::vector<int> migrate();

    // Stamps updated_at on the record passed in, then inserts or updates it.
    Rappel& upsert(Rappel& rappel);
    // upsert of each record in turn through one connection and few commits.
    // A record that cannot be written stops there: those before it stay
    // written, then the failure is thrown.
    void upsert_tous(std::vector<Rappel>& rappels);
    std::optional<Rappel> get(const std::string& id) const;
    std::optional<Rappel> par_remote(const std::string& source, const std::string& remote_id) const;
    std::vector<Rappel> lister(const std::vector<std::string>& statuts = {}, const std::string& source = {},
                               const std::string& kind = {}) const;
    // `nombre` records of lister(statuts, {}, kind) from rank `debut`, without
    // reading the others into memory.
    std::vector<Rappel> lister_page(const std::vector<std::string>& statuts, const std::string& kind,
                                    std::size_t debut, std::size_t nombre) const;
    // How many records lister(statuts, {}, kind) returns; with `avant`, how
    // many of them come before it: its rank.
    std::size_t compter(const std::vector<std::string>& statuts, const std::string& kind,
                        const Rappel* avant = nullptr) const;
    // At most `nombre` records inserted after `marque`, oldest first; the mark
    // then stands after every record inserted so far. An empty mark is only
    // set. Updates keep a record's place and are not counted.
    std::vector<Rappel> ajoutes_depuis(std::optional<std::int64_t>& marque, std::size_t nombre) const;
    // Every record in lister order, handed over one at a time so that a large
    // store is never held in memory whole.
    void parcourir(const std::function<void(const Rappel&)>& visiteur) const;
    void supprimer(const std::string& id);

    // What the once-a-second tick needs, read through one connection.
    EtatDuTick etat_du_tick(Instant maintenant) const;
    // The first moment after `maintenant` at which a tick may change what
    // rings: a local reminder's due time, or the end of a ringing record's
    // hiding. Nothing when no such moment is known.
    std::optional<Instant> prochaine_echeance(Instant maintenant) const;

    void queue_action(const std::string& action_id, const std::string& reminder_id, const std::string& action,
                      std::optional<std::int64_t> expected_version, std::optional<std::int64_t> seconds = std::nullopt);
    std::vector<ActionEnAttente> pending_actions() const;
    void complete_action(const std::string& action_id);

    // Both write the whole file under another name and rename it into place:
    // on failure they throw std::filesystem::filesystem_error and leave
    // nothing behind (an earlier file of that name stays as it was). Missing
    // folders are created for the owner only.
    std::filesystem::path sauvegarder(const std::filesystem::path& destination) const;
    std::filesystem::path exporter_fichier(const std::filesystem::path& fichier) const;
    nlohmann::ordered_json exporter() const;
    // A bad element stops the import there and keeps what came before.
    int importer(const nlohmann::ordered_json& document);

private:
    class Connexion;

    Connexion ouvrir() const;
    // Writes rappel(0) to rappel(nombre - 1) as upsert_tous does; returns how many.
    int ecrire_lot(std::size_t nombre, const std::function<Rappel&(std::size_t)>& rappel);
    // Local reminders waiting to ring ("scheduled" or "snoozed") that may be due
    // at that moment: a superset the caller checks exactly, in lister order.
    static std::vector<Rappel> echeances_possibles(SQLite::Database& connexion, Instant maintenant);
    std::vector<Rappel> requete_rappels(const std::string& sql,
                                        const std::function<void(SQLite::Statement&)>& lier) const;

    std::filesystem::path chemin_;
    Horloge horloge_;
    std::unique_ptr<SQLite::Database> memoire_;
};

} // namespace zeltra
