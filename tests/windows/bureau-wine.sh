#!/usr/bin/env bash
# The Windows note under wine, on a private X server with openbox, driven
# with real X events: it starts undecorated, takes a sentence typed into
# its entry, rings, is marked done; a second launch hands the running one a
# show request through the command line; the settings window's Quit button
# shuts it down in order, and the end of the session does too.
# Screenshots go to the artefacts folder.
#
# Usage: bureau-wine.sh <folder of zeltra-memo.exe> <artefacts folder>
# WINEPREFIX names the prefix to use (kept between runs).
set -uo pipefail
source "$(dirname "$0")/commun.sh"
programmes=$(realpath "$1")
ARTEFACTS=$(realpath -m "$2")
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
[[ -f $programmes/zeltra-memo-bureau.exe ]] || echec "no zeltra-memo-bureau.exe in $programmes"

NOTE_PID=""
fin() {
  [[ -n $NOTE_PID ]] && kill "$NOTE_PID" 2>/dev/null
  "$WINESERVER" -k 2>/dev/null
  arreter_x
}
trap fin EXIT
demarrer_x

# A new user: the program's folders inside the prefix start empty; the
# first-run assistant is done, so nothing but the note is on the screen.
roaming=$(unix "$(variable_windows APPDATA)")
local=$(unix "$(variable_windows LOCALAPPDATA)")
[[ -d $roaming && -d $local ]] || echec "no user folders in the prefix"
produit_roaming="$roaming/ZELTRA-TECH/Zeltra Memo"
produit_local="$local/ZELTRA-TECH/Zeltra Memo"
rm -rf "$produit_roaming" "$produit_local"
"$WINE" reg delete 'HKCU\Software\ZELTRA-TECH' /f >/dev/null 2>&1
mkdir -p "$produit_roaming"
printf '{"onboarding_fait": true, "langue": "fr"}\n' >"$produit_roaming/config.json"
JOURNAL="$produit_local/logs/zeltra-memo.log"
commandes="$produit_local/state/commandes"

PLAN=$X_TRAVAIL/plan
ZM_PLAN_CONTROLES=$("$WINE" winepath -w "$PLAN" 2>/dev/null | tr -d '\r')
export ZM_PLAN_CONTROLES

lancer_note() {
  : >"$PLAN"
  SORTIE_PROGRAMME=$X_TRAVAIL/note.log
  "$WINE" "$programmes/zeltra-memo-bureau.exe" >"$SORTIE_PROGRAMME" 2>&1 &
  NOTE_PID=$!
  attendre 120 journal_dit "INFO pinola: prêt" || echec "the note never got ready"
  attendre 30 controle_present saisie || echec "the note's entry never showed"
}

# Its status once it has ended, within $1 seconds.
fin_note() {
  local pid=$NOTE_PID
  attendre "$1" bash -c "! kill -0 $pid 2>/dev/null" || echec "the note did not end"
  wait "$pid"
  local statut=$?
  NOTE_PID=""
  return "$statut"
}

lancer_note
journal_dit "fenêtre : mode=overrideredirect" || echec "the note is not undecorated as on Windows"
journal_dit "Qt 6" || echec "no Qt version in the log"
capture note-demarree

# A sentence typed into the entry, due in a few seconds.
cliquer saisie
# The entry takes the focus before the first key goes.
attendre 10 test -n "$(xdotool getwindowfocus 2>/dev/null)"
sleep 0.5
# wine's keyboard input drops a key now and then: typed again, whole, when
# the entry does not hold the sentence.
phrase="appeler Jean dans 10 secondes"
for essai in 1 2 3; do
  xdotool type --delay 60 "$phrase"
  attendre 5 grep -qF "$phrase" "$PLAN" && break
  [[ $essai -lt 3 ]] || echec "the entry does not hold the typed sentence"
  xdotool key ctrl+a BackSpace
  sleep 0.5
done
xdotool key Return
attendre 30 grep -qF "appeler Jean" "$PLAN" || echec "the typed sentence never showed on the note"
capture rappel-prevu
# It rings: the ringing card with its done button.
attendre 60 controle_present termine || echec "the reminder never rang"
grep -qF "appeler Jean" <<<"$(controle corps)" || echec "the ringing card does not show the sentence"
capture sonnerie
cliquer termine
attendre 20 controle_absent termine || echec "the done button did not stop the ringing"
# The store says so too (the command line reads it while the note runs).
ligne=$("$WINE" "$programmes/zeltra-memo.exe" liste 2>/dev/null | tr -d '\r' | grep -F "appeler Jean")
[[ -z $ligne || $ligne == *" done "* ]] || echec "the reminder marked done is not done in the store: $ligne"

# A second launch finds the running one by its mutex and asks it to show.
"$WINE" "$programmes/zeltra-memo-bureau.exe" >/dev/null 2>&1
statut=$?
[[ $statut -eq 0 ]] || echec "the second launch ended with status $statut"
attendre 20 journal_dit "instance déjà active : demande d'affichage envoyée" ||
  echec "the second launch did not find the first"
attendre 10 test ! -s "$commandes" || echec "the running note did not read its command file"

# The settings window, opened from the note, quits the program.
cliquer parametres
attendre 30 controle_present quitter_app || echec "the settings window never showed its Quit button"
capture parametres
cliquer quitter_app
fin_note 60
statut=$?
[[ $statut -eq 0 ]] || echec "the note ended with status $statut after Quit"
journal_dit "INFO pinola: quitter (demandé par l'utilisateur)" || echec "no quit request in the log"
journal_dit "INFO pinola: fermeture propre" || echec "no clean shutdown in the log"
[[ ! -e $produit_local/state/pinola.pid ]] || echec "the pid file stayed after a clean shutdown"

# The end of the session stops it in the same order.
: >"$JOURNAL"
lancer_note
"$WINE" wineboot --end-session >/dev/null 2>&1
fin_note 60
journal_dit "signal 15 reçu : fermeture propre" || echec "the end of the session did not stop the note"
journal_dit "INFO pinola: fermeture propre" || echec "no clean shutdown at the end of the session"
echo "bureau-wine: the note started, rang, was marked done, and quit cleanly under wine"
exit 0
