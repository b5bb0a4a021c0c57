#pragma once

#include <array>

namespace zeltra
{

struct Migration {
    // Must be unique: it is the primary key in schema_migrations, and a number found there makes
    // migrate skip the script.
    int numero;
    // May hold several statements, but no BEGIN or COMMIT, since migrate has already opened the
    // transaction.
    const char* script;
};

// The schema only moves forward: never edit a published migration, add one.
inline constexpr std::array<Migration, 4> MIGRATIONS = {{
    {1, R"sql(
CREATE TABLE reminders (
    id TEXT PRIMARY KEY,
    body TEXT NOT NULL,
    title TEXT NOT NULL DEFAULT '',
    severity TEXT NOT NULL DEFAULT 'normal',
    status TEXT NOT NULL,
    due_at TEXT,
    source TEXT NOT NULL DEFAULT 'local',
    remote_id TEXT,
    remote_version INTEGER,
    hidden_until TEXT,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
CREATE UNIQUE INDEX reminders_remote ON reminders (source, remote_id) WHERE remote_id IS NOT NULL;
CREATE INDEX reminders_status ON reminders (status);
CREATE TABLE pending_actions (
    action_id TEXT PRIMARY KEY,
    reminder_id TEXT NOT NULL,
    action TEXT NOT NULL,
    expected_version INTEGER,
    seconds INTEGER,
    created_at TEXT NOT NULL
);
)sql"},
    {2, R"sql(
ALTER TABLE reminders ADD COLUMN kind TEXT NOT NULL DEFAULT 'reminder';
UPDATE reminders SET kind = 'memo' WHERE due_at IS NULL;
UPDATE reminders SET status = 'scheduled' WHERE kind = 'memo' AND status = 'active';
CREATE INDEX reminders_due ON reminders (due_at);
)sql"},
    // The tick walks due ranges of the waiting statuses only, never the done rows.
    {3, R"sql(
CREATE INDEX reminders_status_due ON reminders (status, due_at);
)sql"},
    // Repeating reminders: the rule from the next occurrence on, and the
    // occurrences a ring stands for after the machine was off.
    {4, R"sql(
ALTER TABLE reminders ADD COLUMN recurrence TEXT;
ALTER TABLE reminders ADD COLUMN missed INTEGER NOT NULL DEFAULT 0;
)sql"},
}};

} // namespace zeltra
