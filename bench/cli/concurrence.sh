#!/usr/bin/env bash
# Many command-line writers on one store at once: N processes each run M
# `note` commands back to back, all started together against one HOME.
# Prints, for each of R rounds, the wall time, the commands that failed
# (with how many said "database is locked") and the rows stored, then the
# medians.
# Usage: bench/cli/concurrence.sh [path/to/zeltra-memo] [writers] [notes] [rounds]
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
exe=${1:-$racine/build/src/cli/zeltra-memo}
ecrivains=${2:-32}
notes=${3:-50}
tours=${4:-3}
# Bounded: past this many seconds a round's writers are killed; the round
# then shows fewer rows.
limite_s=300
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME DISPLAY WAYLAND_DISPLAY

ecrivain() {
  local n=$1 i
  for i in $(seq "$notes"); do
    if ! "$exe" note "écrivain $n note $i" >/dev/null 2>>"$HOME/erreurs-$n"; then
      echo x >>"$HOME/echecs-$n"
    fi
  done
}

mediane() {
  sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

declare -a temps=() echecs=()
for tour in $(seq "$tours"); do
  export HOME=$travail/$tour
  mkdir -p "$HOME"
  "$exe" liste >/dev/null # the store exists before the writers start
  debut=${EPOCHREALTIME/[.,]/}
  pids=()
  for n in $(seq "$ecrivains"); do
    ecrivain "$n" &
    pids+=($!)
  done
  # The guard ends its own sleep when it is told to stop: a sleep left behind
  # would keep this script's output open for the whole limit.
  (
    attente=
    trap 'kill $attente 2>/dev/null; exit 0' TERM
    sleep "$limite_s" &
    attente=$!
    wait "$attente" && kill "${pids[@]}" 2>/dev/null
  ) </dev/null >/dev/null 2>&1 &
  garde=$!
  wait "${pids[@]}" || true
  kill "$garde" 2>/dev/null || true
  wait "$garde" 2>/dev/null || true
  fin=${EPOCHREALTIME/[.,]/}
  ms=$(((fin - debut) / 1000))
  rates=$(find "$HOME" -maxdepth 1 -name 'echecs-*' -exec cat {} + | wc -l)
  verrous=$(find "$HOME" -maxdepth 1 -name 'erreurs-*' -exec cat {} + | grep -c 'database is locked' || true)
  lignes=$(sqlite3 "$HOME/.local/share/zeltra-memo/pinola.sqlite3" 'SELECT count(*) FROM reminders')
  echo "round $tour: ${ms} ms, $rates of $((ecrivains * notes)) failed ($verrous locked), $lignes rows"
  temps+=("$ms")
  echecs+=("$rates")
done
echo "median of $tours rounds, $ecrivains writers x $notes notes:" \
  "$(printf '%s\n' "${temps[@]}" | mediane) ms, $(printf '%s\n' "${echecs[@]}" | mediane) failed"
