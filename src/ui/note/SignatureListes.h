#pragma once

#include "core/record/Rappel.h"

#include <optional>
#include <string>
#include <vector>

namespace zeltra
{

// What the note last painted, reminder by reminder: id, body, due time,
// status and severity, ringing first, then scheduled, then notes. The list is
// rebuilt only when this changes, since afficher runs every second.
class SignatureListes
{
public:
    // True, and the new signature kept, when the lists differ from the last one.
    bool changer(const std::vector<Rappel>& sonnent, const std::vector<Rappel>& a_venir,
                 const std::vector<Rappel>& notes);

private:
    struct Trace {
        std::string id;
        std::string body;
        std::optional<std::string> due_at;
        std::string status;
        std::string severity;
    };

    bool egale(const std::vector<Rappel>& sonnent, const std::vector<Rappel>& a_venir,
               const std::vector<Rappel>& notes) const;

    std::optional<std::vector<Trace>> traces_;
};

} // namespace zeltra
