#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb, 1280x800) managed by openbox,
# then stops both. Used as the test executor of the tests that need a real
# display; listing the tests needs none.
set -uo pipefail

for argument in "$@"; do
  if [[ $argument == --gtest_list_tests ]]; then
    exec "$@"
  fi
done

for programme in Xvfb openbox xprop; do
  if ! command -v "$programme" >/dev/null; then
    echo "avec-x.sh: $programme is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
  fi
done

travail=$(mktemp -d)
xvfb_pid=""
openbox_pid=""
nettoyer() {
  [[ -n $openbox_pid ]] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$travail"
}
trap nettoyer EXIT

# Xvfb picks a free display itself and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$travail/display" 2>"$travail/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do
  [[ -s $travail/display ]] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "avec-x.sh: Xvfb did not start" >&2
    cat "$travail/xvfb.log" >&2
    exit 1
  fi
  sleep 0.05
done
if [[ ! -s $travail/display ]]; then
  echo "avec-x.sh: Xvfb gave no display" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$travail/display")"

HOME="$travail" openbox --sm-disable >"$travail/openbox.log" 2>&1 &
openbox_pid=$!
# The window manager is ready once it has announced itself on the root window.
for _ in $(seq 200); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    break
  fi
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "avec-x.sh: openbox did not start" >&2
  cat "$travail/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
"$@"
statut=$?
exit "$statut"
