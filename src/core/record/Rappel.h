#pragma once

#include "core/record/Temps.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zeltra
{

inline constexpr std::array<std::string_view, 5> STATUTS = {"scheduled", "active", "snoozed", "done", "cancelled"};
inline constexpr std::array<std::string_view, 3> NIVEAUX = {"normal", "important", "urgent"};
inline constexpr std::string_view MEMO = "memo";
inline constexpr std::string_view RAPPEL = "reminder";
inline constexpr std::array<std::string_view, 2> NATURES = {MEMO, RAPPEL};
inline constexpr std::string_view SOURCE_LOCALE = "local";
inline constexpr std::array<int, 4> REPORTS_AUTORISES = {300, 600, 1800, 3600};

// The values a record is built from; an unset member takes its default.
struct ChampsRappel {
    std::optional<std::string> body;
    std::optional<std::string> title;
    std::optional<std::string> severity;
    std::optional<std::string> status;
    std::optional<std::string> due_at;
    std::optional<std::string> source;
    std::optional<std::string> remote_id;
    std::optional<std::int64_t> remote_version;
    std::optional<std::string> hidden_until;
    std::optional<std::string> kind;
    std::optional<std::string> id;
    std::optional<std::string> created_at;
    std::optional<std::string> updated_at;
    std::optional<std::string> recurrence;
    std::optional<int> missed;
};

// One reminder or note. Validated once at construction; the engine and the
// synchronisation assign only allowed values afterwards.
class Rappel
{
public:
    // Throws ValeurInvalide with the user-facing message of the first broken rule.
    explicit Rappel(ChampsRappel champs, Instant maintenant = maintenant_utc());

    // A mapping of the 13 field names, in field order, absent values null;
    // then "recurrence" for a repeating reminder.
    nlohmann::ordered_json to_dict() const;
    // Reads the field names the mapping holds and ignores other keys.
    static Rappel from_dict(const nlohmann::ordered_json& mapping, Instant maintenant = maintenant_utc());

    bool est_local() const { return source == SOURCE_LOCALE; }
    bool est_memo() const { return kind == MEMO; }
    std::optional<Instant> echeance() const { return depuis_iso(due_at); }
    bool a_venir() const { return kind == RAPPEL && (status == "scheduled" || status == "snoozed"); }
    bool repete() const { return recurrence.has_value(); }
    bool visible(Instant maintenant) const;

    bool operator==(const Rappel&) const = default;

    std::string body;
    std::string title;
    std::string severity;
    std::string status;
    std::optional<std::string> due_at;
    std::string source;
    std::optional<std::string> remote_id;
    std::optional<std::int64_t> remote_version;
    std::optional<std::string> hidden_until;
    std::string kind;
    std::string id;
    std::string created_at;
    std::string updated_at;
    // The repetition rule (RRULE text) anchored at `due_at`, which always
    // holds the next occurrence.
    std::optional<std::string> recurrence;
    // How many occurrences passed unrung before this ring (machine off), 0 else.
    int missed = 0;
};

// "loc_" and 20 random hexadecimal digits.
std::string nouvel_identifiant_local();

} // namespace zeltra
