#!/usr/bin/env bash
# The note as a returning user sees it (first-run assistant already done),
# on a private Xvfb display with openbox, with stores built by `import` of a
# generated export: empty, 1,000 upcoming, 50,000 upcoming, and 100,000
# reminders (1,000 or 50,000 upcoming, the rest done). Prints the median
# start to window shown over alternated runs, the resident, proportional and
# private memory after 10 s, and the processor time over an idle period,
# which is the tick and the refresh every second.
# Usage: [ZM_BUILD=build-dir] bench/ui/grande-liste.sh [runs] [idle-seconds]
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
construction=$(realpath "${ZM_BUILD:-$racine/build}")
exe=$construction/src/cli/zeltra-memo
attente=$construction/bench/app/bench_fenetre_visible
tours=${1:-15}
repos=${2:-30}
travail=$(mktemp -d)
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME

# shellcheck source=../support/commun.sh
. "$racine/bench/support/commun.sh"
ecran_prive "$travail"
trap 'kill "${ecran_pids[@]}" 2>/dev/null; rm -rf "$travail"' EXIT

formes=("0 0" "1000 0" "50000 0" "1000 99000" "50000 50000")
for forme in "${formes[@]}"; do
  read -r a_venir finis <<<"$forme"
  maison=$travail/${a_venir}-${finis}
  mkdir -p "$maison/.config/zeltra-memo"
  echo '{"onboarding_fait": true}' >"$maison/.config/zeltra-memo/config.json"
  if ((a_venir + finis > 0)); then
    export_genere 0 "$a_venir" "$finis" "$maison/export.json"
    HOME=$maison "$exe" import "$maison/export.json" >/dev/null
  else
    HOME=$maison "$exe" liste >/dev/null
  fi
done

# Alternated, so that a busy moment of the machine weighs on every store alike.
for _ in $(seq "$tours"); do
  for forme in "${formes[@]}"; do
    read -r a_venir finis <<<"$forme"
    maison=$travail/${a_venir}-${finis}
    HOME=$maison "$attente" "$exe" run 2>/dev/null >>"$maison/demarrage"
    rm -f "$maison/.local/state/zeltra-memo/pinola.pid"
  done
done
for forme in "${formes[@]}"; do
  read -r a_venir finis <<<"$forme"
  echo "start to window shown, $a_venir upcoming + $finis done: $(mediane_us <"$travail/${a_venir}-${finis}/demarrage") ms (median of $tours)"
done

cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
for forme in "${formes[@]}"; do
  read -r a_venir finis <<<"$forme"
  HOME=$travail/${a_venir}-${finis} "$exe" run >/dev/null 2>&1 &
  pid=$!
  sleep 10
  rss=$(awk '/VmRSS/ { print $2 }' "/proc/$pid/status")
  pss=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup")
  prive=$(awk '/^Private_(Clean|Dirty):/ { s += $2 } END { print s }' "/proc/$pid/smaps_rollup")
  avant=$(cpu $pid)
  sleep "$repos"
  apres=$(cpu $pid)
  kill $pid
  wait $pid 2>/dev/null || true
  awk -v a="$a_venir" -v f="$finis" -v r="$rss" -v p="$pss" -v v="$prive" -v t=$((apres - avant)) -v hz="$hz" -v s="$repos" \
    'BEGIN { printf "%s upcoming + %s done: resident %.1f MB, PSS %.1f MB, private %.1f MB after 10 s; CPU %.1f ms per second idle over %d s\n", a, f, r / 1024, p / 1024, v / 1024, 1000 * t / hz / s, s }'
done
