#!/usr/bin/env bash
# Makes share/sounds/zeltra-memo-alerte.wav again: the alert sound the program
# plays when the desktop's sound theme has none (and always on Windows). Three
# rising two-tone beeps, A5 then E6, each with a soft start and end so that
# nothing clicks: 1.4 s, 16-bit PCM, mono, 22050 Hz, about 62 KB, peaks at
# -3 dBFS. The file is committed; run this only after changing the sound.
# Needs sox. Without dither the same command always gives the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
format=(-r 22050 -c 1 -b 16 -e signed-integer)
# One beep: the tone with its octave mixed in, 10 ms in, 50 ms out, then
# brought to its peak (a pass of its own: sox skips it after a mix).
bip() {
  sox --no-dither -n "${format[@]}" "$travail/$1-brut.wav" synth 0.14 sine "$2" sine mix "$(($2 * 2))" \
    fade h 0.01 0.14 0.05
  sox --no-dither "$travail/$1-brut.wav" "$travail/$1.wav" norm -3
}
bip grave 880
bip aigu 1318
sox --no-dither -n "${format[@]}" "$travail/souffle.wav" trim 0 0.04
sox --no-dither -n "${format[@]}" "$travail/pause.wav" trim 0 0.22
paire=("$travail/grave.wav" "$travail/souffle.wav" "$travail/aigu.wav")
mkdir -p share/sounds
sox --no-dither "${paire[@]}" "$travail/pause.wav" "${paire[@]}" "$travail/pause.wav" "${paire[@]}" \
  share/sounds/zeltra-memo-alerte.wav
soxi share/sounds/zeltra-memo-alerte.wav
