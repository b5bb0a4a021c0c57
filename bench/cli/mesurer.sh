#!/usr/bin/env bash
# Wall time of whole command-line processes on a store of 10,000 reminders:
# prints the median of N runs of `note` and of `liste`.
# Usage: bench/cli/mesurer.sh [path/to/zeltra-memo] [runs]
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$racine/build/src/cli/zeltra-memo}
tours=${2:-30}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME DISPLAY WAYLAND_DISPLAY

"$exe" liste >/dev/null # creates the store
sqlite3 "$home/.local/share/zeltra-memo/pinola.sqlite3" <<'SQL'
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO reminders (id, body, status, due_at, created_at, updated_at, kind)
SELECT printf('loc_%020d', i), 'rappel numéro ' || i || ' : appeler quelqu''un à propos de tout',
       CASE WHEN i % 2 = 0 THEN 'done' ELSE 'scheduled' END,
       strftime('%Y-%m-%dT%H:%M:%SZ', 'now', '+' || i || ' minutes'),
       strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), 'reminder'
FROM n;
SQL

# shellcheck source=../support/commun.sh
. "$racine/bench/support/commun.sh"

echo "note  (median of $tours): $(duree_mediane "$tours" "$exe" note appeler Jean demain à 15h)"
echo "liste (median of $tours): $(duree_mediane "$tours" "$exe" liste)"
