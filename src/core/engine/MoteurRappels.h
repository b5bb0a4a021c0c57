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

    Rappel creer(const std::string& body, const std::string& title = {}, const Echeance& due_at = {},
                 const std::string& severity = "normal");
    Rappel modifier(const std::string& id, const std::optional<std::string>& body, const Echeance& due_at = {},
                    bool effacer_echeance = false);

    // Activates what fell due, then returns the ringing list.
    std::vector<Rappel> tick();
    std::vector<Rappel> visibles() const;
    std::vector<Rappel> a_venir() const;
    std::vector<Rappel> notes() const;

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
