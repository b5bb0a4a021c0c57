#pragma once

#include "core/record/Rappel.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zeltra
{

// Whether the note is shown, hidden by the user, or brought forward by a
// ringing reminder. A reminder that starts ringing always wakes a hidden note;
// one that was already ringing when the user hid it never does again. Holds no
// window and no timer; used on the GUI thread only.
class EtatPinola
{
public:
    static constexpr std::string_view NORMAL = "normal";
    static constexpr std::string_view MASQUE = "masque";
    static constexpr std::string_view ALERTE = "alerte";

    std::string_view etat() const { return etat_; }
    bool visible() const { return etat_ != MASQUE; }

    void masquer() { etat_ = MASQUE; }
    void montrer() { etat_ = ids_.empty() ? NORMAL : ALERTE; }

    // Takes the ringing list of this refresh; true when the note must come
    // forward now because a reminder rings that was not ringing last time.
    bool rappels(const std::vector<Rappel>& sonnent);

    // Identifiers of the ringing reminders as of the last update, in order.
    const std::vector<std::string>& ids() const { return ids_; }

private:
    // A mirrored record whose server version changes counts as a new alert.
    using Vu = std::pair<std::string, std::optional<std::int64_t>>;

    std::string_view etat_ = NORMAL;
    std::set<Vu> vus_;
    std::vector<std::string> ids_;
};

} // namespace zeltra
