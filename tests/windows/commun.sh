# Sourced by the end-to-end scripts run under wine: a private X server with
# openbox whose screen can be saved, waits, clicks on named controls, and
# the user's folders inside the wine prefix. The caller sets WINEPREFIX and
# ARTEFACTS, and calls demarrer_x first.

export WINEDEBUG=-all
# Debian puts wine64 outside PATH.
WINE=${ZM_WINE:-$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)}
WINESERVER=${ZM_WINESERVER:-$(command -v wineserver || echo /usr/lib/wine/wineserver)}
ici=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

echec() {
  echo "$(basename "$0"): $*" >&2
  if [[ -n ${JOURNAL:-} && -f $JOURNAL ]]; then sed 's/^/  | /' "$JOURNAL" >&2; fi
  # What the program printed, a crash's backtrace among it.
  if [[ -n ${SORTIE_PROGRAMME:-} && -s $SORTIE_PROGRAMME ]]; then tail -n 80 "$SORTIE_PROGRAMME" | sed 's/^/  > /' >&2; fi
  capture echec || true
  exit 1
}

# Up to $1 seconds for the command that follows to succeed.
attendre() {
  local fin=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < fin)) || return 1
    sleep 0.2
  done
}

# Xvfb keeps its screen in a file of its -fbdir folder, read by capture.
demarrer_x() {
  X_TRAVAIL=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x800x24 -fbdir "$X_TRAVAIL" -nolisten tcp -noreset \
    3>"$X_TRAVAIL/ecran" 2>"$X_TRAVAIL/xvfb.log" &
  XVFB_PID=$!
  attendre 10 test -s "$X_TRAVAIL/ecran" || echec "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$X_TRAVAIL/ecran")"
  HOME="$X_TRAVAIL" openbox --sm-disable >"$X_TRAVAIL/openbox.log" 2>&1 &
  OPENBOX_PID=$!
  gestionnaire() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
  attendre 10 gestionnaire || echec "openbox did not start"
}

arreter_x() {
  [[ -n ${OPENBOX_PID:-} ]] && kill "$OPENBOX_PID" 2>/dev/null && wait "$OPENBOX_PID" 2>/dev/null
  [[ -n ${XVFB_PID:-} ]] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  [[ -n ${X_TRAVAIL:-} ]] && rm -rf "$X_TRAVAIL"
  OPENBOX_PID="" XVFB_PID="" X_TRAVAIL=""
}

# The whole screen as $ARTEFACTS/<name>.png.
capture() {
  [[ -n ${X_TRAVAIL:-} && -f $X_TRAVAIL/Xvfb_screen0 ]] || return 1
  mkdir -p "$ARTEFACTS"
  python3 "$ici/capture-ecran.py" "$X_TRAVAIL/Xvfb_screen0" "$ARTEFACTS/$1.png"
  echo "$(basename "$0"): screenshot $ARTEFACTS/$1.png"
}

# A Windows path of the prefix as a Unix one.
unix() { "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# A variable of the Windows environment (APPDATA, LOCALAPPDATA...).
variable_windows() { "$WINE" cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }

# The program's plan of its shown controls (PLAN, written by the program
# when ZM_PLAN_CONTROLES names it): one line a control, tab-separated
# name, x, y, width, height, reminder, text.
controle() { awk -F'\t' -v n="$1" '$1 == n { print; exit }' "$PLAN" 2>/dev/null; }
controle_present() { [[ -n $(controle "$1") ]]; }
controle_absent() { [[ -z $(controle "$1") ]]; }
# A real click in the middle of the control.
cliquer() {
  local ligne
  ligne=$(controle "$1")
  [[ -n $ligne ]] || echec "no control '$1' on the screen"
  local x y l h
  IFS=$'\t' read -r _ x y l h _ <<<"$ligne"
  xdotool mousemove "$((x + l / 2))" "$((y + h / 2))" click 1
}

journal_dit() { grep -qF -- "$1" "$JOURNAL" 2>/dev/null; }
