#!/usr/bin/env bash
# Start-up time, memory and idle CPU of the note against a minimal Qt Widgets
# program, on a private Xvfb display with openbox. Prints medians.
# Usage: [ZM_BUILD=build-dir] bench/app/mesurer.sh [runs] [idle-seconds]
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
construction=$(realpath "${ZM_BUILD:-$racine/build}")
exe=$construction/src/cli/zeltra-memo
minimal=$construction/bench/app/bench_minimal_qt
texte=$construction/bench/app/bench_minimal_texte_qt
attente=$construction/bench/app/bench_fenetre_visible
tours=${1:-10}
repos=${2:-60}
travail=$(mktemp -d)
export HOME=$travail/home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
mkdir -p "$HOME"

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$travail/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s $travail/display ]] && break; sleep 0.05; done
export DISPLAY=:$(cat "$travail/display")
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$travail"' EXIT
sleep 0.5

# Microseconds from launch until the program has a visible window. The
# waiter sleeps on the X server's events: a poller started every few
# milliseconds would take one of the machine's cores from the program.
jusqu_a_la_fenetre() {
  "$attente" "$@" 2>/dev/null
}
mediane() { sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000 }'; }

"$exe" liste >/dev/null
for i in $(seq 200); do "$exe" note "rappel $i" --dans "$((i * 10))m" >/dev/null; done
rm -f "$HOME/.local/state/zeltra-memo/pinola.pid"

# Alternated, so that a busy moment of the machine weighs on both alike.
: >"$travail/note" >"$travail/plancher" >"$travail/texte"
for _ in $(seq "$tours"); do
  jusqu_a_la_fenetre "$exe" run >>"$travail/note"
  rm -f "$HOME/.local/state/zeltra-memo/pinola.pid"
  jusqu_a_la_fenetre "$minimal" >>"$travail/plancher"
  jusqu_a_la_fenetre "$texte" >>"$travail/texte"
done
note=$(mediane <"$travail/note")
plancher=$(mediane <"$travail/plancher")
echo "start to window shown: note ${note} ms, minimal Qt ${plancher} ms, minimal Qt with text $(mediane <"$travail/texte") ms (median of $tours)"

rss() { awk '/VmRSS/ { print $2 }' "/proc/$1/status"; }
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
"$exe" run >/dev/null 2>&1 &
pid_note=$!
"$minimal" >/dev/null 2>&1 &
pid_min=$!
"$texte" >/dev/null 2>&1 &
pid_texte=$!
sleep 10
echo "resident memory after 10 s idle: note $(rss $pid_note) kB, minimal Qt $(rss $pid_min) kB, minimal Qt with text $(rss $pid_texte) kB"
# Another window has the keyboard while the note ticks.
xdotool search --onlyvisible --pid "$pid_min" windowactivate >/dev/null 2>&1 || true
avant=$(cpu $pid_note)
sleep "$repos"
apres=$(cpu $pid_note)
hz=$(getconf CLK_TCK)
awk -v t=$((apres - avant)) -v hz="$hz" -v s="$repos" 'BEGIN { printf "CPU over %d s idle: %.2f%% of one core\n", s, 100 * t / hz / s }'
kill $pid_note $pid_min $pid_texte
