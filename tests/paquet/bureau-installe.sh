#!/usr/bin/env bash
# The installed note on a private X server (run by verifier-paquet.sh under
# tests/ui/avec-x.sh, as the test user, with the source and build trees
# hidden): it starts, shows its window and its tray icon, reads its icon and
# message files and loads the services module from the installed place, and
# shuts down cleanly on SIGTERM.
set -uo pipefail
journal=$HOME/.local/state/zeltra-memo/logs/zeltra-memo.log
trayer_pid=""
note_pid=""
fin() {
  [[ -n $note_pid ]] && kill "$note_pid" 2>/dev/null && wait "$note_pid" 2>/dev/null
  [[ -n $trayer_pid ]] && kill "$trayer_pid" 2>/dev/null && wait "$trayer_pid" 2>/dev/null
}
trap fin EXIT
echec() {
  echo "bureau-installe: $*" >&2
  [[ -f $journal ]] && sed 's/^/  | /' "$journal" >&2
  [[ -s ${erreurs:-} ]] && sed 's/^/  ! /' "$erreurs" >&2
  exit 1
}
# Up to 30 s for a condition given as a command.
attendre() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
fenetre_visible() { [[ -n $(xdotool search --onlyvisible --pid "$1" 2>/dev/null) ]]; }
journal_dit() { grep -qF -- "$1" "$journal" 2>/dev/null; }

# No session bus: Qt speaks trayer's XEmbed tray protocol. An address no
# transport serves, rather than none: with none, libdbus and GLib start a bus
# of their own through dbus-launch where it is installed, a daemon that
# outlives the note and that strace would follow, never ending.
export DBUS_SESSION_BUS_ADDRESS=disabled:
trayer --edge top --align right --widthtype request --height 32 --SetDockType true --expand false \
  >/dev/null 2>&1 &
trayer_pid=$!
attendre fenetre_visible "$trayer_pid" || echec "trayer did not map its panel"

# Under strace, whose record of opened files tells which icon, message and
# module files the note used.
ouvertures=$HOME/ouvertures
# Its error stream (the sound system's complaints on a machine without a
# sound card among them) is shown only when something fails.
erreurs=$HOME/erreurs-note
strace -f -qq -e trace=openat -o "$ouvertures" zeltra-memo run 2>"$erreurs" &
strace_pid=$!
attendre journal_dit "INFO pinola: prêt" || echec "the note never got ready"
note_pid=$(pgrep -P "$strace_pid" | head -n1)
[[ -n $note_pid ]] || echec "no note process under strace"
attendre fenetre_visible "$note_pid" || echec "no window of the note on the screen"

# Files the note opened, by place: each must be the installed one.
# The program joins relative parts to its own folder (/usr/bin/../share/...).
ouverts() {
  grep -v '= -1 ' "$ouvertures" | grep -o "\"[^\"]*$1[^\"]*\"" | tr -d '"' | xargs -r realpath -ms | sort -u
}
icone=$(ouverts 'zeltra-memo-64\.png')
messages=$(ouverts 'zeltra-memo/i18n/')
module=$(ouverts 'libzeltra-memo-services\.so')
echo "bureau-installe: icône : $icone"
echo "bureau-installe: messages : $(echo $messages)"
echo "bureau-installe: module des services : $module"
[[ $icone == /usr/share/zeltra-memo/icons/zeltra-memo-64.png ]] || echec "tray icon read from '$icone'"
[[ -n $messages ]] && ! grep -qv '^/usr/share/zeltra-memo/i18n/' <<<"$messages" || echec "messages read from '$messages'"
[[ $module =~ ^/usr/lib/([^/]+/)?zeltra-memo/libzeltra-memo-services\.so$ ]] || echec "services module from '$module'"
# libvosk ships only where its authors build it (x86_64); when the package
# has it, the settings window's dictation readiness check loads that copy.
vosk_installe=$({ compgen -G '/usr/lib/*/zeltra-memo/libvosk.so' || compgen -G '/usr/lib/zeltra-memo/libvosk.so'; } | head -n1)
if [[ -n $vosk_installe ]]; then
  printf 'parametres\n' >>"$HOME/.local/state/zeltra-memo/commandes"
  vosk_ouvert() { [[ -n $(ouverts 'libvosk\.so') ]]; }
  attendre vosk_ouvert || echec "the settings window never loaded libvosk"
  vosk=$(ouverts 'libvosk\.so')
  echo "bureau-installe: vosk : $vosk"
  [[ $vosk == "$(realpath -ms "$vosk_installe")" ]] || echec "libvosk loaded from '$vosk', not $vosk_installe"
fi

journal_dit "zone de notification : qt-xcb" || echec "no tray icon"
journal_dit "IconeIllisible" && echec "the tray icon file could not be read"
journal_dit "introuvable" && echec "something was not found from the installed place"

kill -TERM "$note_pid"
# strace ends with its tracee's status, once every process it follows has
# ended: what the note left running would keep it, so the wait is bounded.
strace_fini() { ! kill -0 "$strace_pid" 2>/dev/null; }
if ! attendre strace_fini; then
  restes=$(pgrep -a -u "$(id -u)" | grep -v -e pgrep -e bureau-installe)
  kill -KILL "$strace_pid" 2>/dev/null
  note_pid=""
  echec "strace still waiting 30 s after SIGTERM; the user's processes: ${restes:-none}"
fi
wait "$strace_pid"
statut=$?
note_pid=""
[[ $statut -eq 0 ]] || echec "the note ended with status $statut after SIGTERM"
journal_dit "INFO pinola: fermeture propre" || echec "no clean shutdown in the log"
exit 0
