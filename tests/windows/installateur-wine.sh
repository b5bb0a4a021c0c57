#!/usr/bin/env bash
# The Windows installer under wine: a silent install puts the program under
# the user's local Programs folder with its start-menu entry, uninstaller
# registration and language value, and the installed command line runs;
# while the installed note runs, installing and removing are both refused;
# a silent removal then leaves only the user's data. Then the same install
# clicked through its dialogs in French with real X events: the language
# chosen is the one recorded and the one the note starts in.
#
# Usage: installateur-wine.sh <installer .exe> <artefacts folder>
# WINEPREFIX names the prefix to use (kept between runs).
set -uo pipefail
source "$(dirname "$0")/commun.sh"
installateur=$(realpath "$1")
ARTEFACTS=$(realpath -m "$2")
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"

NOTE_PID=""
fin() {
  [[ -n $NOTE_PID ]] && kill "$NOTE_PID" 2>/dev/null
  "$WINESERVER" -k 2>/dev/null
  arreter_x
}
trap fin EXIT
demarrer_x

cle_produit='HKCU\Software\ZELTRA-TECH\Zeltra Memo'
cle_desinstallation='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\zeltra-memo'
cle_run='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
valeur() { "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v { $1 = ""; $2 = ""; sub(/^  /, ""); print }'; }
cle_existe() { "$WINE" reg query "$1" >/dev/null 2>&1; }

local_windows=$(variable_windows LOCALAPPDATA)
roaming=$(unix "$(variable_windows APPDATA)")
local=$(unix "$local_windows")
dossier_windows="$local_windows\\Programs\\Zeltra Memo"
dossier=$(unix "$dossier_windows")
menu="$roaming/Microsoft/Windows/Start Menu/Programs/Zeltra Memo.lnk"
donnees="$roaming/ZELTRA-TECH/Zeltra Memo"
etat="$local/ZELTRA-TECH/Zeltra Memo"
JOURNAL="$etat/logs/zeltra-memo.log"

# A clean user: no earlier installation, no data.
rm -rf "$dossier" "$donnees" "$etat" "$menu"
for cle in "$cle_produit" "$cle_desinstallation"; do "$WINE" reg delete "$cle" /f >/dev/null 2>&1; done
"$WINE" reg delete "$cle_run" /v "Zeltra Memo" /f >/dev/null 2>&1

# Silent install.
"$WINE" "$installateur" /S
statut=$?
[[ $statut -eq 0 ]] || echec "the silent install ended with status $statut"
for f in bin/zeltra-memo.exe bin/zeltra-memo-bureau.exe bin/Qt6Core.dll bin/Qt6Widgets.dll bin/qt.conf \
  bin/platforms/qwindows.dll bin/libstdc++-6.dll bin/libwinpthread-1.dll \
  share/zeltra-memo/i18n/fr.json share/zeltra-memo/icons/zeltra-memo.ico desinstaller.exe; do
  [[ -f $dossier/$f ]] || echec "the install has no $f"
done
[[ -f $menu ]] || echec "no start-menu entry"
[[ $(valeur "$cle_desinstallation" DisplayName) == "Zeltra Memo" ]] || echec "the uninstaller is not registered"
[[ $(valeur "$cle_desinstallation" QuietUninstallString) == "\"$dossier_windows\\desinstaller.exe\" /S" ]] ||
  echec "quiet uninstall command: $(valeur "$cle_desinstallation" QuietUninstallString)"
langue=$(valeur "$cle_produit" Langue)
[[ $langue =~ ^(French|English|Spanish)$ ]] || echec "installer language value '$langue'"

# The installed command line runs from there; it makes the user's data.
version=$("$WINE" "$dossier/bin/zeltra-memo.exe" version 2>&1 | tr -d '\r')
statut=$?
echo "installateur-wine: installed version: $version"
[[ $statut -eq 0 && $version == *0.5.1* ]] || echec "the installed program's version: '$version' (status $statut)"
"$WINE" "$dossier/bin/zeltra-memo.exe" note "acheter du pain" >/dev/null 2>&1 || echec "the installed program stored nothing"
[[ -f $donnees/data/pinola.sqlite3 ]] || echec "no database in the user's data"

# The installed note runs: installing again and removing are refused.
mkdir -p "$donnees"
printf '{"onboarding_fait": true}\n' >"$donnees/config.json"
"$WINE" "$dossier/bin/zeltra-memo-bureau.exe" >/dev/null 2>&1 &
NOTE_PID=$!
attendre 120 journal_dit "INFO pinola: prêt" || echec "the installed note never got ready"
journal_dit "introuvable" && echec "something was not found from the installed place"
"$WINE" "$installateur" /S
statut=$?
[[ $statut -ne 0 ]] || echec "the installer ran while the program was running"
# In place (_?=), the uninstaller's own status is the caller's. _?= must
# come last and unquoted, spaces and all, which wine's own quoting of an
# argument prevents: a batch file gives the command line as written.
printf '@"%s\\desinstaller.exe" /S _?=%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$dossier_windows" "$dossier_windows" \
  >"$X_TRAVAIL/desinstaller.bat"
"$WINE" cmd /c "$("$WINE" winepath -w "$X_TRAVAIL/desinstaller.bat" 2>/dev/null | tr -d '\r')"
statut=$?
[[ $statut -ne 0 ]] || echec "the uninstaller ran while the program was running"
[[ -f $dossier/bin/zeltra-memo.exe ]] || echec "a refused removal still removed files"
printf 'quitter\n' >>"$etat/state/commandes"
attendre 60 bash -c "! kill -0 $NOTE_PID 2>/dev/null" || echec "the installed note did not quit"
NOTE_PID=""

# Silent removal, as the system's list of programs runs it.
"$WINE" "$dossier/desinstaller.exe" /S
attendre 60 test ! -e "$dossier" || echec "the program's folder is still there: $(find "$dossier" | head)"
[[ ! -e $menu ]] || echec "the start-menu entry stayed"
! cle_existe "$cle_desinstallation" || echec "the uninstaller's registration stayed"
! cle_existe "$cle_produit" || echec "the installer's key stayed"
[[ -f $donnees/data/pinola.sqlite3 && -f $donnees/config.json && -f $JOURNAL ]] ||
  echec "the removal touched the user's data"

# Clicked through in French: the language dialog, welcome, folder, finish
# (which starts the note).
fenetre_installateur() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
PLAN=$X_TRAVAIL/plan
ZM_PLAN_CONTROLES=$("$WINE" winepath -w "$PLAN" 2>/dev/null | tr -d '\r')
export ZM_PLAN_CONTROLES
: >"$JOURNAL"
rm -f "$donnees/config.json"
printf '{"onboarding_fait": true}\n' >"$donnees/config.json"
"$WINE" "$installateur" >/dev/null 2>&1 &
installateur_pid=$!
attendre 60 fenetre_installateur "Installer Language" || echec "no language dialog"
sleep 1
# The list jumps to the language whose name starts with the letter typed.
xdotool type F
sleep 0.5
capture installateur-langue
xdotool key Return
attendre 30 fenetre_installateur "Zeltra Memo" || echec "no installer window"
sleep 1
capture installateur-bienvenue
# Welcome, then the folder page: their default buttons go on.
xdotool key Return
sleep 2
capture installateur-dossier
xdotool key Return
installe() { [[ -n $(valeur "$cle_desinstallation" EstimatedSize) ]]; }
attendre 120 installe || echec "the install never finished"
# The finish page comes after the last file; its default button closes
# the installer and starts the note.
sleep 2
capture installateur-fin
fini() { ! kill -0 "$installateur_pid" 2>/dev/null; }
for _ in $(seq 30); do
  fini && break
  xdotool key Return
  sleep 2
done
fini || echec "the installer did not finish"
[[ $(valeur "$cle_produit" Langue) == French ]] || echec "French chosen, '$(valeur "$cle_produit" Langue)' recorded"
attendre 120 journal_dit "INFO pinola: prêt" || echec "the finish page did not start the note"
journal_dit "langue=auto" || echec "the note was given a language by its settings"
attendre 30 controle_present lbl_question || echec "the note's question never showed"
question=$(controle lbl_question | cut -f7)
attendu=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["memo.question"])' \
  "$dossier/share/zeltra-memo/i18n/fr.json")
[[ $question == "$attendu" ]] || echec "the note asks '$question', not '$attendu'"
capture installateur-note-en-francais
printf 'quitter\n' >>"$etat/state/commandes"
attendre 60 journal_dit "INFO pinola: fermeture propre" || echec "the note did not quit"
"$WINESERVER" -w
"$WINE" "$dossier/desinstaller.exe" /S
attendre 60 test ! -e "$dossier" || echec "the second removal left the program's folder"
echo "installateur-wine: installed, ran, refused while running, removed leaving the user's data, in two languages"
exit 0
