#!/usr/bin/env bash
# Start-up time, memory and idle CPU of the note against two floors (a
# minimal Qt Widgets window, and the same with a line of text and an entry)
# and against Xpad, a GTK sticky note, when it is installed; on a private
# Xvfb display with openbox. Prints medians and the note's ratios.
# Usage: [ZM_BUILD=build-dir] bench/app/mesurer.sh [runs] [idle-seconds]
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
construction=$(realpath "${ZM_BUILD:-$racine/build}")
exe=$construction/src/cli/zeltra-memo
minimal=$construction/bench/app/bench_minimal_qt
texte=$construction/bench/app/bench_minimal_texte_qt
attente=$construction/bench/app/bench_fenetre_visible
xpad=$(command -v xpad || true)
tours=${1:-15}
repos=${2:-60}
travail=$(mktemp -d)
export HOME=$travail/home
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
mkdir -p "$HOME"

# shellcheck source=../support/commun.sh
. "$racine/bench/support/commun.sh"
ecran_prive "$travail"
trap 'kill "${ecran_pids[@]}" 2>/dev/null; rm -rf "$travail"' EXIT

# Microseconds from launch until the program has a visible window. The
# waiter sleeps on the X server's events: a poller started every few
# milliseconds would take one of the machine's cores from the program.
# A program that never shows a window loses its run, not the benchmark.
jusqu_a_la_fenetre() {
  timeout 30 "$attente" "$@" 2>/dev/null || true
}
rapport() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# Xpad as a first start finds it: its notes and settings go between runs,
# and so does any Xpad of an earlier run still on this display (a new start
# hands its window over to one and leaves without showing any).
xpad_neuf() {
  local p
  for p in $(pgrep -x xpad || true); do
    if { tr '\0' '\n' <"/proc/$p/environ"; } 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
      kill "$p" 2>/dev/null || true
      timeout 5 tail --pid="$p" -f /dev/null 2>/dev/null || kill -9 "$p" 2>/dev/null || true
    fi
  done
  rm -rf "$HOME/.config/xpad" "$HOME/.local/share/xpad" "$HOME/.cache/xpad"
}

# A returning user: the first-run assistant was seen, so one window opens.
mkdir -p "$HOME/.config/zeltra-memo"
echo '{"onboarding_fait": true}' >"$HOME/.config/zeltra-memo/config.json"
"$exe" liste >/dev/null
for i in $(seq 200); do "$exe" note "rappel $i" --dans "$((i * 10))m" >/dev/null; done
rm -f "$HOME/.local/state/zeltra-memo/pinola.pid"

# Alternated, so that a busy moment of the machine weighs on both alike.
: >"$travail/note" >"$travail/plancher" >"$travail/texte" >"$travail/xpad"
for _ in $(seq "$tours"); do
  jusqu_a_la_fenetre "$exe" run >>"$travail/note"
  rm -f "$HOME/.local/state/zeltra-memo/pinola.pid"
  jusqu_a_la_fenetre "$minimal" >>"$travail/plancher"
  jusqu_a_la_fenetre "$texte" >>"$travail/texte"
  if [[ -n $xpad ]]; then
    xpad_neuf
    jusqu_a_la_fenetre "$xpad" >>"$travail/xpad"
  fi
done
note=$(mediane_us <"$travail/note")
plancher=$(mediane_us <"$travail/plancher")
plancher_texte=$(mediane_us <"$travail/texte")
echo "start to window shown (median of $tours alternated runs, $(wc -l <"$travail/note") of the note's, $(wc -l <"$travail/xpad") of Xpad's): note ${note} ms, minimal Qt ${plancher} ms, minimal Qt with text ${plancher_texte} ms"
echo "  note / minimal Qt with text: $(rapport "$note" "$plancher_texte")"
if [[ -n $xpad ]]; then
  demarrage_xpad=$(mediane_us <"$travail/xpad")
  echo "  Xpad ${demarrage_xpad} ms; note / Xpad: $(rapport "$note" "$demarrage_xpad")"
fi

# kB: resident, proportional (shared pages split among their users) and private.
memoire() {
  awk -v pid="$1" '/^VmRSS/ { r = $2 } END { printf "%d", r }' "/proc/$1/status"
  awk '/^Pss:/ { p = $2 } /^Private_(Clean|Dirty):/ { v += $2 } END { printf " %d %d\n", p, v }' "/proc/$1/smaps_rollup"
}
# Nanoseconds on a processor, all threads: the clock ticks of /proc/PID/stat
# are 10 ms, too coarse for a program that sleeps. A thread that ends takes
# its time away from the sum: the ticks, which keep it, then tell.
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
"$exe" run >/dev/null 2>&1 &
pid_note=$!
"$minimal" >/dev/null 2>&1 &
pid_min=$!
"$texte" >/dev/null 2>&1 &
pid_texte=$!
pid_xpad=
if [[ -n $xpad ]]; then
  xpad_neuf
  "$xpad" >/dev/null 2>&1 &
  pid_xpad=$!
fi
sleep 10
read -r rss_note pss_note prive_note < <(memoire $pid_note)
read -r rss_min pss_min prive_min < <(memoire $pid_min)
read -r rss_texte pss_texte prive_texte < <(memoire $pid_texte)
echo "memory after 10 s idle, resident / proportional / private kB:"
echo "  note $rss_note / $pss_note / $prive_note"
echo "  minimal Qt $rss_min / $pss_min / $prive_min"
echo "  minimal Qt with text $rss_texte / $pss_texte / $prive_texte"
echo "  note / minimal Qt with text: $(rapport "$rss_note" "$rss_texte") / $(rapport "$pss_note" "$pss_texte") / $(rapport "$prive_note" "$prive_texte")"
if [[ -n $pid_xpad ]]; then
  read -r rss_xpad pss_xpad prive_xpad < <(memoire $pid_xpad)
  echo "  Xpad $rss_xpad / $pss_xpad / $prive_xpad"
  echo "  note / Xpad: $(rapport "$rss_note" "$rss_xpad") / $(rapport "$pss_note" "$pss_xpad") / $(rapport "$prive_note" "$prive_xpad")"
fi
# Another window has the keyboard while the note waits.
xdotool search --onlyvisible --pid "$pid_min" windowactivate >/dev/null 2>&1 || true
avant_note=$(cpu $pid_note)
ticks_note=$(ticks $pid_note)
if [[ -n $pid_xpad ]]; then
  avant_xpad=$(cpu $pid_xpad)
  ticks_xpad=$(ticks $pid_xpad)
fi
sleep "$repos"
hz=$(getconf CLK_TCK)
# inactif PID NS-BEFORE TICKS-BEFORE
inactif() {
  local ns=$(($(cpu "$1") - $2))
  ((ns < 0)) && ns=$((($(ticks "$1") - $3) * 1000000000 / hz))
  awk -v t="$ns" -v s="$repos" 'BEGIN { printf "%.1f ms (%.3f%% of one core)", t / 1e6, 100 * t / 1e9 / s }'
}
echo "CPU over $repos s idle: note $(inactif $pid_note "$avant_note" "$ticks_note")"
[[ -n $pid_xpad ]] && echo "  Xpad $(inactif $pid_xpad "$avant_xpad" "$ticks_xpad")"
kill $pid_note $pid_min $pid_texte $pid_xpad
