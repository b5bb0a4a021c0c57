# Sourced by the benchmark scripts: a private display, medians, and the
# generated exports of large stores.

# ecran_prive DOSSIER: Xvfb and openbox on a display of their own, DISPLAY
# exported; their process numbers in `ecran_pids`, for the caller's exit trap.
ecran_prive() {
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
  ecran_pids=($!)
  for _ in $(seq 100); do [[ -s $1/display ]] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$1/display")
  openbox >/dev/null 2>&1 &
  ecran_pids+=($!)
  sleep 0.5
}

# Microseconds, one per line, in; their median in milliseconds out.
mediane_us() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'; }

# duree_mediane N COMMAND...: the median wall time of N runs, "12.34 ms".
duree_mediane() {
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

# export_genere RINGING UPCOMING DONE FILE: an export of that many ringing,
# upcoming (from an hour on, so that none rings while measured) and done
# reminders, in that order.
export_genere() {
  sqlite3 :memory: <<SQL >"$4"
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $1 + $2 + $3),
r AS (SELECT i,
             CASE WHEN i <= $1 THEN 'active' WHEN i <= $1 + $2 THEN 'scheduled' ELSE 'done' END AS statut,
             CASE WHEN i <= $1 THEN -i WHEN i <= $1 + $2 THEN 60 + i - $1 ELSE -10 * (i - $1 - $2) END AS minutes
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
