#pragma once

#include "channels/PageListe.h"
#include "core/record/Rappel.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace zeltra
{

// What the note last painted, reminder by reminder: id, body, due time,
// status and severity, ringing first, then the stretches of the scheduled
// ones and of the notes with their places. The list is rebuilt only when
// this changes, since afficher runs every second.
class SignatureListes
{
public:
    // True, and the new signature kept, when the lists differ from the last
    // one or a page names a reminder to bring into view.
    bool changer(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes);

private:
    struct Trace {
        std::string id;
        std::string body;
        std::optional<std::string> due_at;
        std::string status;
        std::string severity;
        std::optional<std::string> recurrence;
        int missed = 0;
    };
    struct Places {
        std::size_t debut_a_venir;
        std::size_t total_a_venir;
        std::size_t debut_notes;
        std::size_t total_notes;
        bool operator==(const Places&) const = default;
    };

    bool egale(const std::vector<Rappel>& sonnent, const PageListe& a_venir, const PageListe& notes) const;

    std::optional<std::vector<Trace>> traces_;
    Places places_{};
};

} // namespace zeltra
