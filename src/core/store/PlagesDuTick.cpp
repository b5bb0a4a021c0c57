#include "core/store/PlagesDuTick.h"

#include <SQLiteCpp/Statement.h>

#include <array>
#include <cstdio>

namespace zeltra
{

namespace chr = std::chrono;

// Due times written here have the fixed iso form, which orders like the
// instants, so "due_at <= now" settles them. Another ISO form carries an
// offset under a day, so within the next day any text that is not of the
// fixed form is handed over for an exact reading; so are the basic form of
// this year and the next (which sorts after the extended one), and texts
// that cannot start with a year at all.
const std::string& PlagesDuTick::requete()
{
    // One index range per arm and waiting status, so SQLite walks neither the
    // whole due index nor the finished rows within a range.
    static const std::string plages = [] {
        const char* arms[] = {
            "due_at IS NULL",
            "due_at <= :maintenant",
            "due_at > :maintenant AND due_at < :lendemain AND (length(due_at) != 20 OR substr(due_at, 20) != 'Z')",
            "due_at >= :a0 AND due_at < :a2",
            "due_at >= :b0 AND due_at < :b2",
            "due_at < '0'",
            "due_at >= ':'"};
        std::string union_;
        for (const char* statut : {"scheduled", "snoozed"})
            for (const char* arm : arms)
                union_ += (union_.empty() ? "" : " UNION ALL ") +
                          std::string{"SELECT rowid FROM reminders INDEXED BY reminders_status_due WHERE status = '"} +
                          statut + "' AND " + arm;
        return union_;
    }();
    return plages;
}

void PlagesDuTick::lier(SQLite::Statement& s, Instant maintenant)
{
    const auto annee = static_cast<int>(chr::year_month_day{chr::floor<chr::days>(maintenant)}.year());
    const auto prefixe = [](int a, char c) {
        std::array<char, 8> t{};
        std::snprintf(t.data(), t.size(), "%04d%c", a, c);
        return std::string{t.data()};
    };
    s.bind(":maintenant", iso(maintenant));
    s.bind(":lendemain", iso(maintenant + chr::hours{24} + chr::seconds{1}));
    s.bind(":a0", prefixe(annee, '0'));
    s.bind(":a2", prefixe(annee, '2'));
    s.bind(":b0", prefixe(annee + 1, '0'));
    s.bind(":b2", prefixe(annee + 1, '2'));
}

} // namespace zeltra
