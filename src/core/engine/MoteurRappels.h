#pragma once

#include "core/engine/Echeance.h"
#include "core/record/Rappel.h"
#include "core/record/Temps.h"
#include "core/store/Storage.h"

#include <optional>
#include <string>
#include <vector>

namespace zeltra
{

// The only place where reminders change state. Holds no state of its own:
// every operation reads the store and writes back at once.
class MoteurRappels
{
public:
    explicit MoteurRappels(Storage& storage, Horloge now = maintenant_utc);

    // With a repetition rule, the due time is where the series starts: the
    // reminder is due at its first occurrence on or after it.
    Rappel creer(const std::string& body, const std::string& title = {}, const Echeance& due_at = {},
                 const std::string& severity = "normal", const std::optional<std::string>& recurrence = {});
    // A repeating reminder keeps its rule when only its text changes; a new
    // due time with a rule replaces the rule, without one it ends the series.
    Rappel modifier(const std::string& id, const std::optional<std::string>& body, const Echeance& due_at = {},
                    bool effacer_echeance = false, const std::optional<std::string>& recurrence = {});

    // Activates what fell due, then returns the ringing list.
    std::vector<Rappel> tick();
    std::vector<Rappel> visibles() const;
    std::vector<Rappel> a_venir() const;
    std::vector<Rappel> notes() const;
    // Stretches of those two lists read without the rest, their lengths, and
    // with `avant` a record's rank in them.
    std::vector<Rappel> a_venir(std::size_t debut, std::size_t nombre) const;
    std::vector<Rappel> notes(std::size_t debut, std::size_t nombre) const;
    std::size_t compter_a_venir(const Rappel* avant = nullptr) const;
    std::size_t compter_notes(const Rappel* avant = nullptr) const;
    // Records added to the store since the mark (Storage::ajoutes_depuis).
    std::vector<Rappel> ajoutes_depuis(std::optional<std::int64_t>& marque, std::size_t nombre) const
    {
        return storage_.ajoutes_depuis(marque, nombre);
    }

    Rappel terminer(const std::string& id);
    Rappel supprimer(const std::string& id);
    Rappel reporter(const std::string& id, int secondes);
    Rappel reporter_a(const std::string& id, Instant moment);
    Rappel fermer(const std::string& id, int minutes = 10);
    int afficher_tout();

private:
    Rappel chercher(const std::string& id) const;
    // The ringing list: visible active records, most urgent then oldest first.
    static std::vector<Rappel> sonnent(std::vector<Rappel> actifs, Instant maintenant);
    // Queues the decision for the record's source; local records queue nothing.
    void signaler(const Rappel& rappel, const char* action, std::optional<std::int64_t> secondes = std::nullopt);

    Storage& storage_;
    Horloge now_;
};

} // namespace zeltra
