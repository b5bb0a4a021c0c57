#!/usr/bin/env bash
# Stores of 100,000 reminders built as a user brings one over, by `import` of
# an export: 1,000 upcoming + 99,000 done, and 50,000 upcoming + 50,000 done.
# Prints the median of N runs of `liste` on each, and on a store holding only
# the open part of it; then the median of M imports of 20,000 records into an
# empty store.
# Usage: bench/cli/grand-stock.sh [path/to/zeltra-memo] [runs] [imports]
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$racine/build/src/cli/zeltra-memo}
tours=${2:-15}
imports=${3:-5}
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME DISPLAY WAYLAND_DISPLAY

# An export of A upcoming and D done reminders, a few ringing ones first.
generer() {
  sqlite3 :memory: <<SQL >"$3"
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5 + $1 + $2),
r AS (SELECT i,
             CASE WHEN i <= 5 THEN 'active' WHEN i <= 5 + $1 THEN 'scheduled' ELSE 'done' END AS statut,
             CASE WHEN i <= 5 THEN -i WHEN i <= 5 + $1 THEN i - 5 ELSE -10 * (i - 5 - $1) END AS minutes
      FROM n)
SELECT json_object('format', 1, 'rappels', json_group_array(json_object(
         'body', 'rappel numéro ' || i || ' : appeler quelqu''un à propos de tout',
         'status', statut,
         'due_at', strftime('%Y-%m-%dT%H:%M:%SZ', 'now', minutes || ' minutes'),
         'kind', 'reminder',
         'id', printf('loc_%020d', i),
         'created_at', strftime('%Y-%m-%dT%H:%M:%SZ', 'now', (minutes - 1440) || ' minutes'))))
FROM r;
SQL
}

mediane() {
  local n=$1
  shift
  local -a temps=()
  for _ in $(seq "$n"); do
    # EPOCHREALTIME is read by the shell itself: no extra process is timed.
    local debut=${EPOCHREALTIME/[.,]/}
    "$@" >/dev/null
    local fin=${EPOCHREALTIME/[.,]/}
    temps+=($((fin - debut)))
  done
  printf '%s\n' "${temps[@]}" | sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f ms\n", m / 1000 }'
}

for forme in "1000 99000" "1000 0" "50000 50000" "50000 0"; do
  read -r a_venir finis <<<"$forme"
  export HOME=$travail/liste-$a_venir-$finis
  mkdir -p "$HOME"
  generer "$a_venir" "$finis" "$HOME/export.json"
  "$exe" import "$HOME/export.json" >/dev/null
  echo "liste, $a_venir upcoming + $finis done (median of $tours): $(mediane "$tours" "$exe" liste)"
done

generer 0 20000 "$travail/import.json"
compte=0
import_neuf() {
  compte=$((compte + 1))
  HOME=$travail/import-$compte "$exe" import "$travail/import.json"
}
echo "import of 20,000 into an empty store (median of $imports): $(mediane "$imports" import_neuf)"
